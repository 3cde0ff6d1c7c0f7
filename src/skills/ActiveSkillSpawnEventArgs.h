#pragma once

#include <cstdint>
#include <string>

#include "skills/SkillArgument.h"

// The record of a spawn skill's cast: what the placed object needs to run on its own.
class ActiveSkillSpawnEventArgs : public SkillArgument {
public:
    float damage = 0.0f;
    float range = 0.0f;
    float coolDown = 0.0f;
    float duration = 0.0f;
    std::int32_t currentlvl = 0;

    std::int32_t GetLevel() const { return currentlvl; }
};
