/*
 * Runs the boss's attacks as a chain of delayed calls: CastSkill tries each skill in the list and
 * then schedules itself again. A pass that returns early schedules nothing, which breaks the chain
 * until startLoop or a direct CastSkill begins a new one. Each skill decides for itself whether it
 * is ready, while the animator is triggered for each list entry either way.
 */
#include "enemies/BossAttack.h"

#include <cmath>
#include <string>

#include "enemies/BossBase.h"
#include "enemies/BossSkill.h"
#include "platform/base/Log.h"
#include "platform/objects/SceneObject.h"
#include "platform/presentation/Animator.h"
#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Strondel {

void BossAttack::startLoop() {
    // Skills are shared assets, so a lastCast left from an earlier level could keep one out of the
    // first pass.
    resetSkills();
    CastSkill();
}

void BossAttack::resetSkills() {
    for (const auto& skill : SkillList) {
        if (BossSkill* s = skill.Get()) s->Reset();
    }
}

void BossAttack::CastSkill() {
    const BossBase* boss = Boss.Get();
    if (!boss || boss->isdead || !boss->gameObject().activeInHierarchy()) return;
    if (SkillList.empty()) {
        if (!reportedEmpty_) {
            reportedEmpty_ = true;
            platform::Log::Warning("BossAttack " + gameObject().GetName() + ": no skills; the boss casts nothing");
        }
        return;
    }
    const platform::Handle<BossAttack> self(this);
    const platform::Handle<BossBase> caster(Boss);
    // Walked by index with the size read again at each step, so a cast that changes the list
    // leaves no dangling iterator.
    for (std::size_t i = 0; i < SkillList.size(); ++i) {
        // A cast can end the boss (a spawned enemy's death ends the level) or this loop's owner.
        if (!self || !caster || caster->isdead) return;
        if (platform::Animator* animator = _animator.Get()) animator->SetTrigger("Attack");
        if (BossSkill* skill = SkillList[i].Get()) skill->CheckNExecuteSkill(*caster.Get());
    }
    if (!self) return;
    const BossSkill* first = SkillList.front().Get();
    // The first skill sets the pace for the whole list. With cool-downs of 5 and 8, one loop
    // passes every 5 s, so the second skill is not ready at 5 s and casts at 10 s.
    float wait = first ? first->cooldown : 0.0f;
    // The sign test alone would let NaN through, since NaN <= 0 is false; an infinite wait is
    // caught here too.
    if (!std::isfinite(wait) || wait <= 0.0f) {
        if (!reportedCooldown_) {
            reportedCooldown_ = true;
            platform::Log::Warning("BossAttack " + gameObject().GetName() +
                                   ": the first skill's cool-down is not a positive number; casting every " +
                                   std::to_string(kFallbackCooldown) + " s");
        }
        wait = kFallbackCooldown;
    }
    CallAfter(wait, "CastSkill", [self] {
        if (BossAttack* attack = self.Get()) attack->CastSkill();
    });
}

// The name must match the one given to CallAfter in CastSkill, or the pending pass would not be
// found.
void BossAttack::OnDisable() { CancelCalls("CastSkill"); }

STRONDEL_REGISTER(BossAttack, "BossAttack", platform::TypeKind::Component)
    .Field("_animator", &BossAttack::_animator)
    .Field("Boss", &BossAttack::Boss)
    .Field("SkillList", &BossAttack::SkillList)
    .Method("startLoop", &BossAttack::startLoop);

}  // namespace Orbek::Strondel
