#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

// Plays nothing and records what would have been played: headless runs and tests read it. The
// record keeps the latest kMaxRecords plays; the per-clip counts cover the whole run.
class NullAudioBackend final : public AudioBackend {
public:
    struct Record {
        std::string clip;  // the clip's content path
        ObjectId source;
        int voice = 0;
        float gain = 1.0f;  // before the listener gain
        float pitch = 1.0f;
        float listenerGain = 1.0f;
        double realTime = 0.0;
    };
    static constexpr std::size_t kMaxRecords = 4096;

    NullAudioBackend();

    const char* name() const override { return "null"; }
    void Play(const AudioVoicePlay& play) override;
    void ReleaseSource(ObjectId) override {}
    void SetListenerGain(float gain) override { listenerGain_ = gain; }

    const std::vector<Record>& records() const { return records_; }
    // Plays of the clip at that content path over the whole run.
    std::size_t CountOf(std::string_view clipPath) const;
    std::size_t total() const { return total_; }
    float listenerGain() const { return listenerGain_; }
    void Clear();

private:
    struct Count {
        std::string clip;
        std::size_t plays = 0;
    };
    std::vector<Record> records_;
    std::vector<Count> counts_;
    std::size_t total_ = 0;
    float listenerGain_ = 1.0f;
};

}  // namespace platform
