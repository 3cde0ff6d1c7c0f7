/*
 * Loads a WAV through SDL and converts it to native-endian 16-bit samples, keeping its rate. The
 * output is written only after every step has succeeded, so a failure leaves it untouched.
 */
#include "platform/audio/internal/WavData.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

namespace platform {

bool WavData::Load(const std::string& file, WavData& out, std::string& error) {
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &wav, &buffer, &length)) {
        error = SDL_GetError();
        return false;
    }
    // Mono stays mono; a file with six channels is mixed down to two.
    const int channels = std::clamp<int>(wav.channels, 1, 2);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, static_cast<Uint8>(channels),
                          wav.freq) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(buffer);
        return false;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size, not just
    // the input.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return false;
    }
    const std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    out.channels = channels;
    out.frequency = wav.freq;
    // The division drops an odd trailing byte: 2001 bytes give 1000 samples.
    out.samples.resize(bytes / sizeof(std::int16_t));
    std::memcpy(out.samples.data(), work.data(), out.samples.size() * sizeof(std::int16_t));
    return true;
}

}  // namespace platform
