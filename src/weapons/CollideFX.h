#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/presentation/ParticleSystem.h"

// A splash where an enemy touches it.
class CollideFX : public platform::Behaviour {
public:
    platform::Handle<platform::ParticleSystem> splashFX;

    void OnTriggerEnter(platform::Collider& other) override;
};
