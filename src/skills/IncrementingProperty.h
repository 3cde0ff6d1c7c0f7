#pragma once

#include <string>

#include "skills/IIncrementing.h"
#include "skills/Property.h"

// A property with a level of its own, stored under name + "_SkillLevel".
//
// Reset here is the level reset (the key is deleted, then 0 is stored); the multiplier rebuild of
// Property stays reachable as RebuildEffectors.
class IncrementingProperty : public Property, public IIncrementing {
public:
    // The authored value is the level used while nothing is stored.
    int Level = 0;
    // The level at which the value stops growing; the level fraction is Level / maxLevel.
    int maxLevel = 1;
    std::string Definition;

    using Property::GetValue;
    float GetValue() override { return GetValue(Level, maxLevel); }
    int int_Level() const override { return Level; }
    int int_MaxLevel() const override { return maxLevel; }
    int GetLevel() const { return Level; }
    int GetMaxLevel() const { return maxLevel; }
    float GetPassiveValue(int fakelvl) { return GetValue(fakelvl, maxLevel); }
    // The value one level up (not a difference).
    float getNextLevelDiff();

    // One level up, stored; the new level. No upper bound (the value stops at maxLevel), but the
    // level saturates instead of wrapping.
    int increment() override;
    // The same step for the callers that raise a level without going through increment: the skill
    // container, the level-up buttons, a bought passive.
    void AddLevelAndSave();
    void Reset() override;
    void Save() override;
    void Load() override;
    void init() { Load(); }

    std::string LevelKey() const { return name + "_SkillLevel"; }

    static int SaturatingIncrement(int level);
};
