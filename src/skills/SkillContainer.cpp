/*
 * Draws random skill offers and books the chosen skills as owned. getRandom refills two pools from
 * the available lists, and each draw removes its skill from the pool, so an offer repeats an entry
 * only after both pools run dry. AddActiveSkill and AddPassiveSkill change the owned lists and
 * levels, and these decide what the next pools hold. Reset takes both back to the start.
 */
#include "skills/SkillContainer.h"

#include <algorithm>
#include <string>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/reflection/TypeBuilder.h"

namespace {

// While fewer than `switchAt` skills are owned: every available skill below `openBound`, owned
// or not. From then on only the owned ones that can still grow.
template <class Skill>
void BuildPool(const std::vector<platform::Handle<Skill>>& available, const std::vector<platform::Handle<Skill>>& owned,
               int openBound, std::vector<IncrementingProperty*>& pool) {
    // Counted per kind, so active and passive skills switch separately. With 3 owned and an
    // `openBound` of 4, a skill at level 3 still enters and one at level 4 does not; with 4 owned,
    // an unowned skill is left out whatever its level.
    constexpr std::size_t switchAt = 4;
    pool.clear();
    for (const auto& handle : available) {
        Skill* skill = handle.Get();
        // An entry whose handle no longer resolves is passed over, so the pool holds no null
        // pointers.
        if (!skill) continue;
        if (owned.size() < switchAt) {
            if (skill->Level < openBound) pool.push_back(skill);
        } else if (skill->Level < skill->maxLevel && std::find(owned.begin(), owned.end(), handle) != owned.end()) {
            pool.push_back(skill);
        }
    }
}

// The pool must not be empty, because both the index and the erase need an element; getRandom
// tests this before each call. Erasing the entry is what keeps one offer from drawing it twice.
IncrementingProperty* TakeRandom(std::vector<IncrementingProperty*>& pool) {
    const int at = platform::Random::Range(0, static_cast<int>(pool.size()));
    IncrementingProperty* taken = pool[static_cast<std::size_t>(at)];
    pool.erase(pool.begin() + at);
    return taken;
}

}  // namespace

// Without `experiencePassive` the level reads as 0, so GetStartingSkills and FirstLevel both
// answer true.
int SkillContainer::ExperienceLevel() const {
    if (const PassiveSkill* xp = experiencePassive.Get()) return xp->Level;
    platform::Log::Error("SkillContainer " + GetName() + " has no experiencePassive; the player's level reads as 0");
    return 0;
}

bool SkillContainer::GetStartingSkills() const { return ExperienceLevel() < 4; }

bool SkillContainer::FirstLevel() const { return ExperienceLevel() <= 0; }

namespace {

template <class Skill>
bool Holds(const std::vector<platform::Handle<Skill>>& list, const Skill* skill) {
    // Compares ids without resolving the handles. A null skill counts as not held.
    return skill && std::any_of(list.begin(), list.end(), [skill](const auto& h) { return h.Id() == skill->Id(); });
}

}  // namespace

bool SkillContainer::Owns(const ActiveSkill* skill) const { return Holds(activeSkills, skill); }

bool SkillContainer::Owns(const PassiveSkill* skill) const { return Holds(PassiveSkills, skill); }

std::vector<platform::Handle<IncrementingProperty>> SkillContainer::getRandom(int count) {
    std::vector<platform::Handle<IncrementingProperty>> offer;
    if (count <= 0) return offer;
    offer.reserve(static_cast<std::size_t>(count));
    BuildPool(activeSkillsAvailable, activeSkills, 4, activePool_);
    BuildPool(PassiveSkillsAvailable, PassiveSkills, 10, passivePool_);

    // The passive pool is not touched here, and a short active pool shortens the offer: with 2
    // skills in it and a `count` of 3, the offer holds 2 and the warning below is logged.
    if (activeSkills.empty()) {
        for (int i = 0; i < count && !activePool_.empty(); ++i) offer.emplace_back(TakeRandom(activePool_));
    } else {
        for (int i = 0; i < count && static_cast<int>(offer.size()) < count; ++i) {
            if (!activePool_.empty() && !passivePool_.empty()) {
                // The kind is drawn first, at even odds whatever the pool sizes: with 2 active and
                // 8 passive skills, each kind still has half the chance.
                offer.emplace_back(TakeRandom(platform::Random::Range(0, 2) == 1 ? activePool_ : passivePool_));
            } else if (!activePool_.empty()) {
                offer.emplace_back(TakeRandom(activePool_));
            } else if (!passivePool_.empty()) {
                offer.emplace_back(TakeRandom(passivePool_));
            } else if (!offer.empty()) {
                // Both pools are dry, so an entry already drawn is copied. With a single skill
                // left and a `count` of 3, that skill fills all three places.
                offer.push_back(
                    offer[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(offer.size())))]);
            } else {
                // Nothing was drawn and nothing can be, so further rounds would not help.
                break;
            }
        }
    }
    if (static_cast<int>(offer.size()) < count) {
        platform::Log::Warning("SkillContainer.getRandom: only " + std::to_string(offer.size()) + " of " +
                               std::to_string(count) + " skills could be offered");
    }
    return offer;
}

// Walks the available lists rather than the owned ones it has just emptied, so a skill that has a
// level without being owned is reset too. No event is raised.
void SkillContainer::Reset() {
    activeSkills.clear();
    PassiveSkills.clear();
    for (const auto& skill : activeSkillsAvailable) {
        if (ActiveSkill* s = skill.Get()) s->Reset();
    }
    for (const auto& skill : PassiveSkillsAvailable) {
        if (PassiveSkill* s = skill.Get()) s->Reset();
    }
}

void SkillContainer::AddActiveSkill(ActiveSkill* skill) {
    if (!skill) {
        platform::Log::Error("SkillContainer.AddActiveSkill: no skill given");
        return;
    }
    // An owned skill only gains a level and returns here, so listeners hear of a skill once, when
    // it joins.
    if (Owns(skill)) {
        skill->AddLevelAndSave();
        return;
    }
    // Joins before the event is raised, so that a listener already finds it in `activeSkills`.
    activeSkills.emplace_back(skill);
    auto* main = Orbek::Managers::MainManager::Instance();
    auto* bus = main ? main->eventManager.get() : nullptr;
    // The skill stays owned without a bus; only the announcement is lost.
    if (!bus) {
        platform::Log::Error("SkillContainer.AddActiveSkill: no event bus; " + skill->name + " was added unannounced");
        return;
    }
    // The event carries no arguments, so a listener has to look for the new skill in
    // `activeSkills`, where it is the last entry.
    bus->InvokeEvent(OnActiveSkillAdded, nullptr);
}

void SkillContainer::AddPassiveSkill(PassiveSkill* skill) {
    if (!skill) {
        platform::Log::Error("SkillContainer.AddPassiveSkill: no skill given");
        return;
    }
    // The ownership test keeps duplicates out, which would otherwise count towards the 4 owned
    // skills at which BuildPool narrows the pool. Unlike a new active skill, a new passive one
    // gains its level at once.
    if (!Owns(skill)) PassiveSkills.emplace_back(skill);
    skill->AddLevelAndSave();
}

void SkillContainer::addTestPassiveSkill() {
    // Does nothing while no test skill is set.
    if (PassiveSkill* test = PassiveSkillTest.Get()) AddPassiveSkill(test);
}

// The owned lists are not among the registered fields; the Add methods fill them.
STRONDEL_REGISTER(SkillContainer, "SkillContainer", platform::TypeKind::DataAsset)
    .Field("activeSkillsAvailable", &SkillContainer::activeSkillsAvailable)
    .Field("PassiveSkillsAvailable", &SkillContainer::PassiveSkillsAvailable)
    .Field("StartingSkills", &SkillContainer::StartingSkills)
    .Field("StartingSkillsAvailable", &SkillContainer::StartingSkillsAvailable)
    .Field("OnActiveSkillAdded", &SkillContainer::OnActiveSkillAdded)
    .Field("ActiveSkillTest", &SkillContainer::ActiveSkillTest)
    .Field("PassiveSkillTest", &SkillContainer::PassiveSkillTest)
    .Field("experiencePassive", &SkillContainer::experiencePassive)
    .Field("IncrementalSkills", &SkillContainer::IncrementalSkills)
    .Method("Reset", &SkillContainer::Reset)
    .Method("addTestPassiveSkill", &SkillContainer::addTestPassiveSkill);
