// Authoring slips in active skills that load fine but play badly: warned about (with file and
// field) by `strondel check` and at start-up, and left as authored.

#include <string>

#include "platform/base/Log.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentValidators.h"
#include "skills/ActiveSkillSpawn.h"
#include "skills/AttackSkillAOECircular.h"
#include "skills/AttackSkillAOECircularDOT.h"
#include "skills/SkillText.h"

namespace {

void Warn(const platform::ContentLibrary& content, const ActiveSkill& skill, const std::string& path,
          const std::string& what) {
    // A skill for which the library gives no file is reported under its object name, so the
    // warning still says which asset is meant.
    std::string file = content.FileOf(skill);
    if (file.empty()) file = skill.GetName();
    platform::Log::Warning(file + ": " + path + ": " + what);
}

// The lowest cool-down over the skill's levels (the property is read at the skill's level).
bool LowestCoolDown(const ActiveSkill& skill, const platform::Handle<Property>& coolDown, float& lowest) {
    Property* p = coolDown.Get();
    // `lowest` is left untouched here, and the false result lets the caller tell a missing
    // property from a low value.
    if (!p) return false;
    lowest = p->GetValue(0, skill.maxLevel);
    // Every level is read because the curve and the multipliers may dip between the ends: values
    // of 3, 1.5 and 2 at levels 0 to 2 give 1.5. The scan stops at level 1000, which bounds the
    // work for a huge `maxLevel`.
    for (int level = 1; level <= skill.maxLevel && level <= 1000; ++level) {
        const float v = p->GetValue(level, skill.maxLevel);
        if (v < lowest) lowest = v;
    }
    return true;
}

// The match is case-sensitive, so "Flame" does not contain "FLAME".
bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

void CheckCoolDown(const platform::ContentLibrary& content, const ActiveSkill& skill,
                   const platform::Handle<Property>& coolDown) {
    float lowest = 0.0f;
    if (!LowestCoolDown(skill, coolDown, lowest)) {
        Warn(content, skill, "$.fields.CoolDown", "no cool-down property: the skill casts again every frame");
    } else if (!(lowest > 0.0f)) {
        // The negated comparison also brings a NaN here, which a plain test for 0 or less would
        // let through.
        Warn(content, skill, "$.fields.CoolDown",
             "a cool-down of " + SkillText::Number(lowest) +
                 " s; it must be above 0 (the skill would cast every frame)");
    }
}

// Initialising this constant is what registers the check; the lambda does its work when the
// validators run.
const bool kActiveSkillCheck = platform::ContentValidators::Add("active skills", [](platform::ContentCheck& check) {
    platform::ContentLibrary* content = check.content();
    if (!content) return;
    for (ActiveSkill* skill : content->FindAll<ActiveSkill>()) {
        // Each kind declares its own `CoolDown`, so the cast has to find the kind first. A skill
        // of none of these three kinds gets no cool-down warning but still reaches the name test
        // below.
        if (auto* spawn = dynamic_cast<ActiveSkillSpawn*>(skill)) {
            CheckCoolDown(*content, *skill, spawn->CoolDown);
            if (!spawn->selfTargeted) {
                Warn(*content, *skill, "$.fields.selfTargeted",
                     "a spawn skill that is not self-targeted places one object per living enemy at every cast");
            }
        } else if (auto* area = dynamic_cast<AttackSkillAOECircular*>(skill)) {
            CheckCoolDown(*content, *skill, area->CoolDown);
        } else if (auto* dot = dynamic_cast<AttackSkillAOECircularDOT*>(skill)) {
            CheckCoolDown(*content, *skill, dot->CoolDown);
            if (!(dot->interval > 0.0f)) {
                // Zero, negative and NaN intervals all end up here.
                Warn(*content, *skill, "$.fields.interval",
                     "an interval of " + SkillText::Number(dot->interval) + " s; the ticks wait a frame instead");
            }
        }
        // Applies to every kind and reads the authored `name`, not the object name: "NOVA" with
        // `isDOT` unset is warned about, with it set it is not.
        if ((Contains(skill->name, "FLAME") || Contains(skill->name, "NOVA")) && !skill->isDOT) {
            Warn(*content, *skill, "$.fields.isDOT",
                 "\"" + skill->name + "\" without isDOT: its flames or aura are switched on and never off");
        }
    }
});

}  // namespace
