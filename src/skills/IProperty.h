/*
 * Interface for a value computed from a level and its maximum, with passive skills as effectors.
 */
#pragma once

#include <vector>

class IPassiveSkill;

class IProperty {
public:
    virtual ~IProperty() = default;
    virtual void setEffectors(std::vector<IPassiveSkill*> EffectorList) = 0;
    virtual float GetValue(int level, int max_level) = 0;
    virtual void Reset() = 0;
};
