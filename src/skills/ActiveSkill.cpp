/*
 * Holds what active skills share: the cool-down clock, the cached executor kind and the common
 * fields of a cast's record.
 */
#include "skills/ActiveSkill.h"

#include <algorithm>

#include "platform/loop/Time.h"
#include "platform/reflection/TypeBuilder.h"
#include "skills/SkillExcecutor.h"

// With a cool-down of 5 and lastCast 10, time 12 gives 3 and time 17 gives -2. A game time below
// lastCast counts as no time passed, so the full cool-down is left.
float ActiveSkill::timeLeftToNextCast() {
    return GetNextCastTime() - std::max(0.0f, platform::Time::GameTime() - lastCast);
}

const platform::TypeInfo* ActiveSkill::ExecutorKind() {
    if (!executorResolved_) {
        // Marks the lookup as done whatever it finds, so a failed one is kept too and not
        // repeated.
        executorResolved_ = true;
        executorKind_ = SkillExcecutor::FindKind(ExecutorClass());
    }
    return executorKind_;
}

void ActiveSkill::StampArgument(SkillArgument& argument, platform::SceneObject& caster) {
    argument.Skill = this;
    argument.SkillCaster = &caster;
    argument.EffectedLayers = EffectingLayer;
}

STRONDEL_REGISTER(ActiveSkill, "ActiveSkill", platform::TypeKind::DataAsset)
    .Base<IncrementingProperty>()
    .Field("AttackFXPrefab", &ActiveSkill::AttackFXPrefab)
    .Field("AttackSkillOffset", &ActiveSkill::AttackSkillOffset)
    .Field("ExplosionStrength", &ActiveSkill::ExplosionStrength)
    .Field("SkillHitDelay", &ActiveSkill::SkillHitDelay)
    .Field("FxExecuteDelay", &ActiveSkill::FxExecuteDelay)
    .Field("selfTargeted", &ActiveSkill::selfTargeted)
    .Field("isDOT", &ActiveSkill::isDOT)
    .Field("EffectingLayer", &ActiveSkill::EffectingLayer);
