#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/presentation/ParticleSystem.h"

class ActiveSkill;

// Grows a ring of particles with a circular area skill: the shape's radius becomes the authored
// radius times the skill's current value. Other skills leave it as it is.
class CircularParticleExtender : public platform::Behaviour {
public:
    platform::Handle<platform::ParticleSystem> currentParticleSystem;
    float defaultRadius = 1.0f;

    void OnStart() override;
    void reshape(ActiveSkill* Skill);
};
