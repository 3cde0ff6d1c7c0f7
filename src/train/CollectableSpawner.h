#pragma once

#include "platform/objects/Behaviour.h"

namespace platform {
class Collider;
}

// A material spawn point: places a material from the pool when it starts, and 20 s after each
// visit by the player places the next one (whether the last was taken or not). Visits while the
// next material is due change nothing.
class CollectableSpawner : public platform::Behaviour {
public:
    bool collected = false;

    static constexpr float kRespawnAfter = 20.0f;

    void OnStart() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void CreateCollectable();
};
