#pragma once

#include <string>

#include "skills/SkillArgument.h"

// The record of a single-hit area cast: the values of the skill's level at that cast.
class AOECircularEventArgs : public SkillArgument {
public:
    float damage = 0.0f;
    float range = 0.0f;
    float angle = 0.0f;
    float coolDown = 0.0f;

    // "<name>\n damage:<d>\n range:<r>\n angle:<a>\n Cooldown<c>"
    std::string ToString() const;
};
