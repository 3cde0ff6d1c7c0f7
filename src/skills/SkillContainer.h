#pragma once

#include <vector>

#include "framework/boot/ScriptableObjectSingleton.h"
#include "framework/events/EventTypes.h"
#include "platform/objects/Handle.h"
#include "skills/ActiveSkill.h"
#include "skills/IncrementingProperty.h"
#include "skills/PassiveSkill.h"

// The skills the player can have and the ones the player has, and the offer at each level-up.
class SkillContainer : public ScriptableObjectSingleton<SkillContainer> {
public:
    // Owned, in the order gained.
    std::vector<platform::Handle<ActiveSkill>> activeSkills;
    std::vector<platform::Handle<PassiveSkill>> PassiveSkills;
    // Everything the game can offer.
    std::vector<platform::Handle<ActiveSkill>> activeSkillsAvailable;
    std::vector<platform::Handle<PassiveSkill>> PassiveSkillsAvailable;
    std::vector<platform::Handle<PassiveSkill>> StartingSkills;
    std::vector<platform::Handle<PassiveSkill>> StartingSkillsAvailable;
    // Raised when a new active skill joins activeSkills.
    EventTypes OnActiveSkillAdded = EventTypes::OnActiveSkillAdded;
    platform::Handle<ActiveSkill> ActiveSkillTest;
    platform::Handle<PassiveSkill> PassiveSkillTest;
    // Its level is the player's level.
    platform::Handle<PassiveSkill> experiencePassive;
    std::vector<platform::Handle<IncrementingProperty>> IncrementalSkills;

    // While the player's level is below 4 / at most 0.
    bool GetStartingSkills() const;
    bool FirstLevel() const;

    // Up to `count` skills to choose from. The first offer (no active skill owned) holds active
    // skills only, all different. Later offers draw from both pools; once both are empty, entries
    // already offered are offered again. When the pools cannot fill the offer it holds what could
    // be drawn, possibly nothing.
    std::vector<platform::Handle<IncrementingProperty>> getRandom(int count);

    // Empties the owned lists and sets every available skill back to level 0 (stored).
    void Reset();
    // A new skill joins without a level and raises OnActiveSkillAdded; an owned one gains a level.
    void AddActiveSkill(ActiveSkill* skill);
    // Joins if new; gains a level either way. Raises nothing.
    void AddPassiveSkill(PassiveSkill* skill);
    void AddActiveSkillFromSave(ActiveSkill* acs) { AddActiveSkill(acs); }
    void AddPassiveSkillFromSave(PassiveSkill* ps) { AddPassiveSkill(ps); }
    void addTestPassiveSkill();

    bool Owns(const ActiveSkill* skill) const;
    bool Owns(const PassiveSkill* skill) const;

private:
    int ExperienceLevel() const;

    // Reused by getRandom so an offer allocates only its result.
    std::vector<IncrementingProperty*> activePool_;
    std::vector<IncrementingProperty*> passivePool_;
};
