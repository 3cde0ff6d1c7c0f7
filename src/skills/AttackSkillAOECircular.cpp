/*
 * Turns the authored properties of a single-hit area skill into the numbers of one cast.
 * CreateEffectArgument evaluates them at the current level and fills the skill's record, while
 * GetNextCastTime reads the same CoolDown for the caster's timer.
 */
#include "skills/AttackSkillAOECircular.h"

#include "platform/reflection/TypeBuilder.h"
#include "skills/AOECircularEventArgs.h"
#include "skills/SkillText.h"

std::string AOECircularEventArgs::ToString() const {
    // Skill is not held as a Property, hence the cast; a record without one prints an empty name.
    const auto* skill = dynamic_cast<const Property*>(Skill);
    return (skill ? skill->name : std::string()) + "\n damage:" + SkillText::Number(damage) +
           "\n range:" + SkillText::Number(range) + "\n angle:" + SkillText::Number(angle) + "\n Cooldown" +
           SkillText::Number(coolDown);
}

float AttackSkillAOECircular::AtLevel(const platform::Handle<Property>& property) {
    Property* p = property.Get();
    return p ? p->GetValue(Level, maxLevel) : 0.0f;
}

// Every value is written again on each cast, so a level gained since the last one takes effect
// here and nothing stale stays in the record.
SkillArgument* AttackSkillAOECircular::CreateEffectArgument(platform::SceneObject& SkillCaster) {
    auto& a = ArgumentOf<AOECircularEventArgs>();
    a.Skill = this;
    a.damage = GetValue();
    a.range = AtLevel(Range);
    a.angle = AtLevel(Angle);
    a.coolDown = AtLevel(CoolDown);
    StampArgument(a, SkillCaster);
    return &a;
}

float AttackSkillAOECircular::GetNextCastTime() { return AtLevel(CoolDown); }

STRONDEL_REGISTER(AttackSkillAOECircular, "AttackSkillAOECircular", platform::TypeKind::DataAsset)
    .Base<ActiveSkill>()
    .Field("s_baseClass", &AttackSkillAOECircular::s_baseClass)
    .Field("s_argumentClass", &AttackSkillAOECircular::s_argumentClass)
    .Field("s_ExecutorClass", &AttackSkillAOECircular::s_ExecutorClass)
    .Field("Range", &AttackSkillAOECircular::Range)
    .Field("Angle", &AttackSkillAOECircular::Angle)
    .Field("CoolDown", &AttackSkillAOECircular::CoolDown);
