#pragma once

#include <string>

#include "platform/objects/Handle.h"
#include "platform/presentation/ParticleSystem.h"
#include "skills/SkillArgument.h"

// The record of a damage-over-time area cast; StreamParticle is the skill's effect, stopped when
// the ticks end (none once the level that held it is gone).
class AOECircularDOTEventArgs : public SkillArgument {
public:
    float damage = 0.0f;
    float duration = 0.0f;
    float range = 0.0f;
    float angle = 0.0f;
    float coolDown = 0.0f;
    platform::Handle<platform::ParticleSystem> StreamParticle;

    // "<name>\n damage:<d>\n range:<r>\n angle:<a>\n Cooldown<c>"
    std::string ToString() const;
};
