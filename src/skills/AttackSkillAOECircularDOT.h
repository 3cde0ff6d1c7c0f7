#pragma once

#include <string>

#include "platform/objects/Handle.h"
#include "skills/ActiveSkill.h"
#include "skills/Property.h"

// A damage-over-time area skill: each enemy it reaches takes its damage every `interval` seconds
// for Duration, whenever it is in range, on an affected layer and inside the sector at that tick
// (AOECircularDOTExecutor). It never pushes.
class AttackSkillAOECircularDOT : public ActiveSkill {
public:
    std::string s_baseClass = "AttackSkillAOECircularDOT";
    std::string s_argumentClass = "AOECircularDOTEventArgs";
    std::string s_ExecutorClass = "AOECircularDOTExecutor";
    platform::Handle<Property> Range;
    platform::Handle<Property> Duration;
    platform::Handle<Property> Angle;
    platform::Handle<Property> CoolDown;
    // Seconds between two ticks.
    float interval = 0.2f;

    std::string BaseClass() const override { return s_baseClass; }
    std::string ArgumentClass() const override { return s_argumentClass; }
    std::string ExecutorClass() const override { return s_ExecutorClass; }
    SkillArgument* CreateEffectArgument(platform::SceneObject& SkillCaster) override;
    float GetNextCastTime() override;
    float GetDuration() override;

    float AtLevel(const platform::Handle<Property>& property);
};
