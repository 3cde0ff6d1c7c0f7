/*
 * Turns the authored properties of a damage-over-time area skill into one cast's record. Beyond
 * damage, range, angle and cool-down, the record carries the running particle effect and the
 * duration. PlayerSkillExecuter reads GetDuration separately to time the end of the effect.
 */
#include "skills/AttackSkillAOECircularDOT.h"

#include "platform/reflection/TypeBuilder.h"
#include "skills/AOECircularDOTEventArgs.h"
#include "skills/SkillText.h"

std::string AOECircularDOTEventArgs::ToString() const {
    const auto* skill = dynamic_cast<const Property*>(Skill);
    return (skill ? skill->name : std::string()) + "\n damage:" + SkillText::Number(damage) +
           "\n range:" + SkillText::Number(range) + "\n angle:" + SkillText::Number(angle) + "\n Cooldown" +
           SkillText::Number(coolDown);
}

// Uses the skill's own Level and maxLevel, not those of the property passed in, so secondary
// values grow with the skill; a missing property counts as 0.
float AttackSkillAOECircularDOT::AtLevel(const platform::Handle<Property>& property) {
    Property* p = property.Get();
    return p ? p->GetValue(Level, maxLevel) : 0.0f;
}

SkillArgument* AttackSkillAOECircularDOT::CreateEffectArgument(platform::SceneObject& SkillCaster) {
    auto& a = ArgumentOf<AOECircularDOTEventArgs>();
    a.Skill = this;
    a.damage = GetValue();
    a.range = AtLevel(Range);
    a.angle = AtLevel(Angle);
    a.coolDown = AtLevel(CoolDown);
    // AttackFX is set by PlayerSkillExecuter when it instantiates the effect, before the first
    // cast is scheduled.
    a.StreamParticle = AttackFX;
    a.duration = AtLevel(Duration);
    StampArgument(a, SkillCaster);
    return &a;
}

float AttackSkillAOECircularDOT::GetNextCastTime() { return AtLevel(CoolDown); }

// Evaluates the same property as the record's duration, so both agree as long as the level does
// not change between the two calls.
float AttackSkillAOECircularDOT::GetDuration() { return AtLevel(Duration); }

STRONDEL_REGISTER(AttackSkillAOECircularDOT, "AttackSkillAOECircularDOT", platform::TypeKind::DataAsset)
    .Base<ActiveSkill>()
    .Field("s_baseClass", &AttackSkillAOECircularDOT::s_baseClass)
    .Field("s_argumentClass", &AttackSkillAOECircularDOT::s_argumentClass)
    .Field("s_ExecutorClass", &AttackSkillAOECircularDOT::s_ExecutorClass)
    .Field("Range", &AttackSkillAOECircularDOT::Range)
    .Field("Duration", &AttackSkillAOECircularDOT::Duration)
    .Field("Angle", &AttackSkillAOECircularDOT::Angle)
    .Field("CoolDown", &AttackSkillAOECircularDOT::CoolDown)
    .Field("interval", &AttackSkillAOECircularDOT::interval);
