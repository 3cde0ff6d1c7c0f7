/*
 * Builds the record of a spawn skill's cast and answers its cool-down and duration. Range,
 * cool-down and duration are read at the skill's level when asked, so a level gained between casts
 * shows in the next record.
 */
#include "skills/ActiveSkillSpawn.h"

#include "platform/reflection/TypeBuilder.h"
#include "skills/ActiveSkillSpawnEventArgs.h"
#include "skills/SkillText.h"

std::string ActiveSkillSpawnEventArgs::ToString() const {
    const auto* skill = dynamic_cast<const Property*>(Skill);
    return (skill ? skill->name : std::string()) + "\n damage:" + SkillText::Number(damage) +
           "\n range:" + SkillText::Number(range) + "\n Cooldown" + SkillText::Number(coolDown);
}

float ActiveSkillSpawn::AtLevel(const platform::Handle<Property>& property) {
    Property* p = property.Get();
    return p ? p->GetValue(Level, maxLevel) : 0.0f;
}

// ArgumentOf hands back the same record at later casts and its values are overwritten, so a
// pointer kept from an earlier cast shows the newer numbers.
SkillArgument* ActiveSkillSpawn::CreateEffectArgument(platform::SceneObject& SkillCaster) {
    auto& a = ArgumentOf<ActiveSkillSpawnEventArgs>();
    a.Skill = this;
    a.damage = GetValue();
    a.currentlvl = Level;
    a.range = AtLevel(Range);
    a.duration = AtLevel(Duration);
    a.coolDown = AtLevel(CoolDown);
    StampArgument(a, SkillCaster);
    return &a;
}

// A length of time, not a point on the clock: timeLeftToNextCast subtracts the time since the last
// cast from it.
float ActiveSkillSpawn::GetNextCastTime() { return AtLevel(CoolDown); }

float ActiveSkillSpawn::GetDuration() { return AtLevel(Duration); }

STRONDEL_REGISTER(ActiveSkillSpawn, "ActiveSkillSpawn", platform::TypeKind::DataAsset)
    .Base<ActiveSkill>()
    .Field("s_baseClass", &ActiveSkillSpawn::s_baseClass)
    .Field("s_argumentClass", &ActiveSkillSpawn::s_argumentClass)
    .Field("s_ExecutorClass", &ActiveSkillSpawn::s_ExecutorClass)
    .Field("SpawnAble", &ActiveSkillSpawn::SpawnAble)
    .Field("Range", &ActiveSkillSpawn::Range)
    .Field("CoolDown", &ActiveSkillSpawn::CoolDown)
    .Field("Duration", &ActiveSkillSpawn::Duration);
