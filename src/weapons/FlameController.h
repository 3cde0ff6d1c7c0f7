#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/presentation/ParticleSystem.h"
#include "skills/IncrementingProperty.h"

// One flame thrower on the train. Enabled, it sizes its flame by the skill's level, plays it and
// arms its box; every enemy (or the boss) inside the box then takes the skill's value at every
// physics step. Disabled, the flame stops and the box disarms.
class FlameController : public platform::Behaviour {
public:
    platform::Handle<IncrementingProperty> FlameIncrement;
    platform::Handle<platform::ParticleSystem> Flames;

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerStay(platform::Collider& other) override;

    // The flame's uniform scale at a skill level.
    static float ScaleForLevel(int level);

private:
    platform::BoxCollider* Box();
};
