#pragma once

#include <string>

#include "platform/objects/Handle.h"
#include "skills/ActiveSkill.h"
#include "skills/Property.h"

// A single-hit area skill: once per cast it damages (and, with an ExplosionStrength, pushes) every
// enemy on an affected layer closer than Range and inside the sector of opening Angle in front of
// the caster. Each enemy tests itself (AOECircularExecutor). Range, Angle and CoolDown are
// evaluated at the skill's own level.
class AttackSkillAOECircular : public ActiveSkill {
public:
    std::string s_baseClass = "AttackSkillAOECircular";
    std::string s_argumentClass = "AOECircularEventArgs";
    std::string s_ExecutorClass = "AOECircularExecutor";
    platform::Handle<Property> Range;
    platform::Handle<Property> Angle;
    platform::Handle<Property> CoolDown;

    std::string BaseClass() const override { return s_baseClass; }
    std::string ArgumentClass() const override { return s_argumentClass; }
    std::string ExecutorClass() const override { return s_ExecutorClass; }
    SkillArgument* CreateEffectArgument(platform::SceneObject& SkillCaster) override;
    float GetNextCastTime() override;
    float GetDuration() override { return 1.0f; }

    // A secondary property at the skill's level; 0 when it is not authored.
    float AtLevel(const platform::Handle<Property>& property);
};
