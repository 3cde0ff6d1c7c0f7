#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A WAV file decoded to signed 16-bit samples at its own rate, mono or stereo.
struct WavData {
    int channels = 0;
    int frequency = 0;
    std::vector<std::int16_t> samples;  // interleaved

    double seconds() const {
        return channels > 0 && frequency > 0 ? static_cast<double>(samples.size()) / channels / frequency : 0.0;
    }

    // False with the reason in `error` when the file is missing or not a WAV this can read.
    static bool Load(const std::string& file, WavData& out, std::string& error);
};

}  // namespace platform
