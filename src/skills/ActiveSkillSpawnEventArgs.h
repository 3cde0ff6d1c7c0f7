#pragma once

#include <cstdint>
#include <string>

#include "skills/SkillArgument.h"

// The record of a spawn skill's cast, with the values of the skill's level at that cast.
class ActiveSkillSpawnEventArgs : public SkillArgument {
public:
    float damage = 0.0f;
    float range = 0.0f;
    float coolDown = 0.0f;
    float duration = 0.0f;
    std::int32_t currentlvl = 0;

    std::int32_t GetLevel() const { return currentlvl; }
    // "<name>\n damage:<d>\n range:<r>\n Cooldown<c>"
    std::string ToString() const;
};
