/*
 * Computes a property's value in two stages: a base figure taken from the level through the curve,
 * then a pass through the sub-effectors, each fed the result of the one before. SubEffectors and
 * effectorIds_ are parallel lists, so both builders clear and fill them together. The first
 * GetValue builds them from SubEffects unless setEffectors has already supplied a list.
 */
#include "skills/Property.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/objects/ObjectRegistry.h"
#include "platform/reflection/AnimationCurveCodec.h"
#include "platform/reflection/TypeBuilder.h"

namespace {

// Clears the re-entry mark however the evaluation ends.
struct EvaluationMark {
    explicit EvaluationMark(bool& flag) : flag_(flag) { flag_ = true; }
    ~EvaluationMark() { flag_ = false; }
    bool& flag_;
};

}  // namespace

float Property::GetValue(int level, int maxLevel) {
    if (!effectorsBuilt_) RebuildEffectors();

    float t = 0.0f;
    // With minValue 10, maxValue 20 and a straight curve, level 3 of 4 gives t = 0.75 and v =
    // 17.5; level 9 of 4 is held at t = 1.
    if (maxLevel > 0) t = static_cast<float>(std::clamp(level, 0, maxLevel)) / static_cast<float>(maxLevel);
    float c = valueCurve.Evaluate(t);
    // NaN needs its own test because std::clamp would hand it through unchanged.
    c = std::isnan(c) ? 0.0f : std::clamp(c, 0.0f, 1.0f);
    float v = minValue + (maxValue - minValue) * c;

    // The mark is set here only when an effector's Evaluate has led back to this object; returning
    // the base value ends the recursion.
    if (evaluating_) {
        if (!cycleReported_) {
            cycleReported_ = true;
            platform::Log::Error("Property " + name + " (" + GetName() +
                                 "): its sub-effects lead back to it; the chain stops there");
        }
        return v;
    }
    EvaluationMark mark(evaluating_);
    for (std::size_t i = 0; i < SubEffectors.size(); ++i) {
        const platform::ObjectId id = effectorIds_[i];
        // An effector without an engine object has no id to look up and is still applied.
        if (!id.IsNone() && !platform::ObjectRegistry::Resolve(id)) continue;
        v = SubEffectors[i]->Evaluate(v);
    }
    return v;
}

void Property::setEffectors(std::vector<IPassiveSkill*> EffectorList) {
    SubEffectors.clear();
    effectorIds_.clear();
    for (IPassiveSkill* effector : EffectorList) {
        if (!effector) continue;
        auto* object = dynamic_cast<platform::Object*>(effector);
        SubEffectors.push_back(effector);
        effectorIds_.push_back(object ? object->Id() : platform::ObjectId{});
    }
    // Set even for an empty list, so the next GetValue does not replace it with SubEffects.
    effectorsBuilt_ = true;
}

void Property::Reset() { RebuildEffectors(); }

void Property::RebuildEffectors() {
    SubEffectors.clear();
    effectorIds_.clear();
    for (std::size_t i = 0; i < SubEffects.size(); ++i) {
        platform::DataAsset* asset = SubEffects[i].Get();
        auto* passive = dynamic_cast<IPassiveSkill*>(asset);
        if (!passive) {
            platform::Log::Error("Property " + name + " (" + GetName() + "): SubEffects[" + std::to_string(i) + "] " +
                                 (asset ? asset->ToString() + " is not a passive skill" : std::string("is not set")) +
                                 "; skipped");
            continue;
        }
        SubEffectors.push_back(passive);
        effectorIds_.push_back(asset->Id());
    }
    effectorsBuilt_ = true;
}

STRONDEL_REGISTER(Property, "Property", platform::TypeKind::DataAsset)
    .Field("name", &Property::name)
    .Field("valueCurve", &Property::valueCurve)
    .Field("minValue", &Property::minValue)
    .Field("maxValue", &Property::maxValue)
    .Field("SubEffects", &Property::SubEffects)
    .Field("Icon", &Property::Icon);
