#pragma once

#include <array>

#include "platform/content/AudioClip.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

namespace platform {

// A place sounds come from, with its own volume and pitch. One-shots overlap: each takes one of
// a few voices (kVoices); when all are still sounding, the one that started first is cut and
// reused, so a burst of plays costs a bounded number of voices and the newest is always heard.
// Voice lengths follow the clip's length over the pitch, in real time.
class AudioSource final : public Behaviour {
public:
    static constexpr int kVoices = 4;

    // 0 to 1; SetVolume clamps (NaN reads as 0).
    float volume = 1.0f;
    // Within [kMinPitch, kMaxPitch]; SetPitch clamps a value outside it (NaN gives 1), with one
    // log line per source the first time.
    float pitch = 1.0f;
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 8.0f;

    void SetVolume(float value);
    void SetPitch(float value);
    // Plays the clip once at volume × volumeScale on a free voice (or the oldest one). A missing
    // clip plays nothing.
    void PlayOneShot(const Handle<AudioClip>& clip, float volumeScale = 1.0f);
    // Voices sounding now.
    int VoicesPlaying() const;

    void OnDestroy() override;

private:
    struct Voice {
        double startedAt = -1.0;
        double endsAt = -1.0;
    };
    int PickVoice(double now) const;

    std::array<Voice, kVoices> voices_{};
    bool warnedPitch_ = false;
};

}  // namespace platform
