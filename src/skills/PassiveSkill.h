#pragma once

#include "skills/IPassiveSkill.h"
#include "skills/IncrementingProperty.h"

// A levelled multiplier: put among a property's SubEffects, it multiplies that property's value
// by its own.
class PassiveSkill : public IncrementingProperty, public IPassiveSkill {
public:
    float Evaluate(float value) override { return GetValue(Level, maxLevel) * value; }
};
