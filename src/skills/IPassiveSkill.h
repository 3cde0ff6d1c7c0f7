#pragma once

#include "skills/ISkill.h"

// A skill that modifies another property's value.
class IPassiveSkill : public ISkill {
public:
    virtual float Evaluate(float value) = 0;
};
