#pragma once

#include <glm/vec3.hpp>

#include "enemies/ILife.h"
#include "enemies/IPushable.h"
#include "enemies/PushEventArgument.h"
#include "skills/InterfaceRef.h"
#include "skills/SkillExcecutor.h"

class AOECircularEventArgs;
class AttackSkillAOECircular;

// A single-hit area cast on the enemy it sits on (added on the first cast that reaches it): the
// enemy takes the damage, and the push when the skill has one, if it is on an affected layer,
// closer than the range and inside the sector in front of the caster. A test that cannot be made
// (no caster, no life, another skill's record) returns quietly, so one enemy never ends the
// dispatch for the others.
class AOECircularExecutor : public SkillExcecutor {
public:
    InterfaceRef<IPushable> Pushable;
    InterfaceRef<ILife> LifeHandler;
    float float_tempAngle = 0.0f;
    // The record of the cast in progress (the skill's shared one).
    AOECircularEventArgs* args = nullptr;
    PushEventArgument parg;
    glm::vec3 v3_Temp{0.0f};

    void Execute(Orbek::Managers::Events::EventArgs* Args) override;
    bool IsInRange();
    bool IsInDirectionRange();
    void push(AttackSkillAOECircular& skill);
    IPushable* getPushable();

private:
    // The hit itself: the push, then the damage read from the record at this moment.
    void Hit();
};
