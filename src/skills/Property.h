#pragma once

#include <string>
#include <vector>

#include "platform/base/AnimationCurve.h"
#include "platform/content/DataAsset.h"
#include "platform/content/Sprite.h"
#include "platform/objects/Handle.h"
#include "platform/objects/ObjectId.h"
#include "skills/IPassiveSkill.h"
#include "skills/IProperty.h"

// A number that grows with progress: minValue at level 0, maxValue at the top level, shaped by
// valueCurve, then multiplied by each passive skill among its sub-effects.
class Property : public platform::DataAsset, public IProperty {
public:
    // Authored: the stem of the storage key and the text shown to the player (not the asset name).
    std::string name;
    platform::AnimationCurve valueCurve;
    float minValue = 0.0f;
    float maxValue = 0.0f;
    // The multipliers in force, built from SubEffects on the first value request.
    std::vector<IPassiveSkill*> SubEffectors;
    // Authored: the passive skills that modify this property.
    std::vector<platform::Handle<platform::DataAsset>> SubEffects;
    platform::Handle<platform::Sprite> Icon;

    // The value at `level` of `maxLevel`: level clamped to 0 … maxLevel, curve result clamped to
    // 0 … 1, then the multipliers in order. maxLevel <= 0 reads as level fraction 0. A chain of
    // sub-effects that leads back here stops at the repeated property, which then gives its value
    // without multipliers.
    float GetValue(int level, int maxLevel) override;
    void setEffectors(std::vector<IPassiveSkill*> EffectorList) override;
    // Rebuilds SubEffectors from SubEffects; entries that are not passive skills are left out.
    void Reset() override;

protected:
    // The multiplier rebuild, callable whatever Reset means further down the tree.
    void RebuildEffectors();

private:
    bool effectorsBuilt_ = false;
    bool evaluating_ = false;
    bool cycleReported_ = false;
    // Parallel to SubEffectors: the engine object behind each, so a destroyed one is skipped.
    std::vector<platform::ObjectId> effectorIds_;
};
