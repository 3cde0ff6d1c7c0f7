#pragma once

#include <string>

#include "platform/objects/Handle.h"
#include "pooling/PoolID.h"
#include "skills/ActiveSkill.h"
#include "skills/Property.h"

// An active skill whose cast places a pooled object at the caster (a turret, a rocket, a mine, a
// shield) and hands it the cast's record. Its value is the damage; Range, CoolDown and Duration
// are evaluated at the skill's own level, so one level moves all its numbers together.
class ActiveSkillSpawn : public ActiveSkill {
public:
    std::string s_baseClass = "ActiveSkillSpawn";
    std::string s_argumentClass = "ActiveSkillSpawnEventArgs";
    std::string s_ExecutorClass = "ActiveSkillSpawnExecutor";
    PoolID SpawnAble = PoolID::Currency;
    platform::Handle<Property> Range;
    platform::Handle<Property> CoolDown;
    platform::Handle<Property> Duration;

    std::string BaseClass() const override { return s_baseClass; }
    std::string ArgumentClass() const override { return s_argumentClass; }
    std::string ExecutorClass() const override { return s_ExecutorClass; }
    SkillArgument* CreateEffectArgument(platform::SceneObject& SkillCaster) override;
    float GetNextCastTime() override;
    float GetDuration() override;

private:
    // A secondary property at the skill's level; 0 when it is not authored.
    float AtLevel(const platform::Handle<Property>& property);
};
