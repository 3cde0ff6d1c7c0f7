#pragma once

#include "platform/objects/Behaviour.h"

namespace platform {

// An effect that plays for `duration` seconds of game time (the renderer draws it). Logic only:
// playing state, duration, lifetime and shape radius.
class ParticleSystem final : public Behaviour {
public:
    float duration = 1.0f;
    float startLifetime = 1.0f;
    float shapeRadius = 1.0f;
    bool loop = false;
    bool playOnEnable = false;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    bool playing_ = false;
    int playCount_ = 0;
    float elapsed_ = 0.0f;
};

}  // namespace platform
