#pragma once

#include <cstdint>

#include "platform/objects/ObjectId.h"

namespace platform {

class AudioClip;

// One sound starting on one voice of a source.
struct AudioVoicePlay {
    ObjectId source;
    int voice = 0;
    const AudioClip* clip = nullptr;  // valid during the call only
    float gain = 1.0f;                // source volume × one-shot scale, before the listener gain
    float pitch = 1.0f;
};

// What makes the sound: OpenAL when a device opens, the null backend otherwise. Audio calls it on
// the main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts the clip on that voice, cutting what the voice was playing.
    virtual void Play(const AudioVoicePlay& play) = 0;
    // The source is gone: its voices stop and their resources go.
    virtual void ReleaseSource(ObjectId source) = 0;
    // Master gain applied to everything (0 silences).
    virtual void SetListenerGain(float gain) = 0;
};

}  // namespace platform
