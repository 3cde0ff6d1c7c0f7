#pragma once

#include "platform/objects/Behaviour.h"

namespace platform {
class Collider;
}

// Slows the train entering it to 2 units per second, once: it disables itself after.
class TrainSpeedCheckpoint : public platform::Behaviour {
public:
    static constexpr float kSlowSpeed = 2.0f;
    void OnTriggerEnter(platform::Collider& other) override;
};
