/*
 * Carries the skills of a running level over an interruption of the app and raises the events by
 * which other objects save, load and delete their part. At scene load it registers its listeners,
 * has SnapshotGate judge the stored snapshot, raises DeleteSave if that was discarded, and then
 * raises Load. Pausing, losing focus and quitting all lead to RaiseSave. A skill is stored as its
 * level under its own name and restored by adding it that many times, so `loaded` must block a
 * second Load until DeleteSave clears it.
 */
#include "train/SaveSystem.h"

#include <algorithm>
#include <string>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "framework/events/Listener.h"
#include "platform/base/Log.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/ContentValidators.h"
#include "platform/input/Input.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/store/Prefs.h"
#include "play/InGameManager.h"
#include "play/LevelOutcome.h"
#include "skills/SkillContainer.h"
#include "train/SnapshotGate.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventRunner;
using Orbek::Managers::Events::Listener;

namespace {

// The fresh level's starting skills come from bought upgrade levels; a damaged store must not turn
// them into a loop of billions.
int Bounded(int level, const char* what) {
    // The result lies between 0 and the maximum: a negative level becomes 0 without a message,
    // while one above the maximum is logged and cut to it.
    if (level < 0) return 0;
    if (level > SaveSystem::kMaxStoredSkillLevel) {
        platform::Log::Warning(std::string("SaveSystem: the level of ") + what + " is " + std::to_string(level) + "; " +
                               std::to_string(SaveSystem::kMaxStoredSkillLevel) + " are granted");
        return SaveSystem::kMaxStoredSkillLevel;
    }
    return level;
}

}  // namespace

// Prefers the container assigned in the scene and falls back to the shared instance; callers must
// expect null from it.
SkillContainer* SaveSystem::Container() const {
    if (SkillContainer* skills = skillContainer.Get()) return skills;
    return SkillContainer::TryInstance();
}

void SaveSystem::OnSceneLoadComplete() {
    // Registered before DeleteSave and Load are raised below, since this object has to receive
    // both itself.
    if (auto* bus = MainManager::ExistingBus()) {
        bus->Register(EventTypes::Save, Listener::Of<&SaveSystem::SaveSkills>(this), true);
        bus->Register(EventTypes::Load, Listener::Of<&SaveSystem::LoadSkills>(this), true);
        bus->Register(EventTypes::DeleteSave, Listener::Of<&SaveSystem::DeleteSave>(this), true);
        bus->Register(EventTypes::LevelSuccess, Listener::Of<&SaveSystem::OutcomeKnown>(this), true);
        bus->Register(EventTypes::LevelFail, Listener::Of<&SaveSystem::OutcomeKnown>(this), true);
    }
    const platform::Handle<SaveSystem> self(this);
    // A snapshot of another level goes entirely, the turret stations' keys too, before anything
    // restores from it.
    SnapshotGate::Admit(*this);
    if (SnapshotGate::DiscardedIn(*this)) {
        EventRunner::DeleteSave();
        if (!self) return;
    }
    // Raised after a discard as well: with the skill keys deleted, LoadSkills finds nothing to
    // continue and grants the starting skills.
    EventRunner::Load();
}

void SaveSystem::OnUpdate() {
    if (platform::Input::KeyPressed(platform::KeyCode::W) && LevelOutcome::Claim(*this)) EventRunner::LevelSuccess();
}

// Saves whatever the argument says, unlike the focus handler, which saves only when focus is lost.
void SaveSystem::OnAppPause(bool) { RaiseSave(); }

void SaveSystem::OnAppFocus(bool focused) {
    if (!focused) RaiseSave();
}

void SaveSystem::OnAppQuit() { RaiseSave(); }

void SaveSystem::RaiseSave() {
    if (!SnapshotGate::MayWrite(*this)) return;
    EventRunner::Save();
    // A paused app can be ended by the system without further notice, so the values are flushed
    // now, after the listeners have written theirs.
    if (platform::Prefs* prefs = platform::Prefs::Current()) prefs->Flush();
}

// Success and failure share this listener, because what counts here is that the level has an
// outcome.
void SaveSystem::OutcomeKnown(EventArgs*) { LevelOutcome::Record(*this); }

void SaveSystem::SaveSkills(EventArgs*) {
    platform::Prefs* prefs = platform::Prefs::Current();
    SkillContainer* skills = Container();
    if (!prefs || !SnapshotGate::MayWrite(*this)) return;
    // Writes the value back unchanged; the effect is that the key exists afterwards, with 0 if it
    // was missing.
    prefs->SetInt("Level", prefs->GetInt("Level", 0));
    // Stamped before the container is tested, so the turret and rail values of this save are
    // stamped even when there are no skills to store.
    SnapshotGate::Stamp();
    if (!skills) return;
    // Levels of 0 are written too. LoadSkills relies on this when it takes the first passive
    // skill's key as the sign of a stored snapshot.
    for (const auto& skill : skills->activeSkillsAvailable) {
        if (const ActiveSkill* s = skill.Get()) prefs->SetInt(s->name, s->Level);
    }
    for (const auto& skill : skills->PassiveSkillsAvailable) {
        if (const PassiveSkill* s = skill.Get()) prefs->SetInt(s->name, s->Level);
    }
}

// Checks every stored level before the first skill is added, so one bad value rejects the whole
// set instead of leaving a half-restored level. The caller must have made sure that the preference
// store exists.
bool SaveSystem::StoredSkillsUsable(const SkillContainer& skills) const {
    const platform::Prefs* prefs = platform::Prefs::Current();
    auto usable = [prefs](const IncrementingProperty* s) {
        // A skill without a key is acceptable; it later reads as level 0 and is not added.
        if (!s || !prefs->HasKey(s->name)) return true;
        const int stored = prefs->GetInt(s->name, 0);
        if (stored >= 0 && stored <= kMaxStoredSkillLevel) return true;
        platform::Log::Warning("SaveSystem: the stored level " + std::to_string(stored) + " of \"" + s->name +
                               "\" is not one play reaches; the level starts fresh");
        return false;
    };
    for (const auto& skill : skills.activeSkillsAvailable) {
        if (!usable(skill.Get())) return false;
    }
    for (const auto& skill : skills.PassiveSkillsAvailable) {
        if (!usable(skill.Get())) return false;
    }
    return true;
}

void SaveSystem::LoadSkills(EventArgs*) {
    if (loaded) return;
    // Set before any skill is added, so a Load raised during the additions returns at once. It
    // also stays set when the container or the store is missing.
    loaded = true;
    // Comes before the early return below, so the gate is reopened even when there is nothing to
    // restore.
    SnapshotGate::Reopen(*this);
    SkillContainer* skills = Container();
    const platform::Prefs* prefs = platform::Prefs::Current();
    if (!skills || !prefs) return;
    const platform::Handle<SaveSystem> self(this);
    const PassiveSkill* first =
        skills->PassiveSkillsAvailable.empty() ? nullptr : skills->PassiveSkillsAvailable.front().Get();
    // A continued level needs a first passive skill whose key is stored, and usable values
    // throughout; otherwise the level starts fresh from the bought upgrades.
    const bool continued = first && prefs->HasKey(first->name) && StoredSkillsUsable(*skills);
    if (!continued) {
        auto levelOf = [skills](std::size_t i) {
            // The position in `IncrementalSkills` decides the meaning: 0 feeds `AreaDamage`, 1
            // `FireRate` and 2 `Speed`. A missing entry counts as level 0.
            const IncrementingProperty* p =
                i < skills->IncrementalSkills.size() ? skills->IncrementalSkills[i].Get() : nullptr;
            return p ? Bounded(p->Level, p->name.c_str()) : 0;
        };
        // All three levels are read before the first addition, so events raised by an addition
        // cannot change the later counts.
        const int l0 = levelOf(0), l1 = levelOf(1), l2 = levelOf(2);
        auto add = [&](const platform::Handle<PassiveSkill>& skill, int times) {
            for (int i = 0; i < times && self; ++i) {
                // Container and skill are looked up on each pass, as the previous addition may
                // have removed either.
                SkillContainer* container = Container();
                PassiveSkill* s = skill.Get();
                if (!container || !s) return;
                container->AddPassiveSkillFromSave(s);
            }
        };
        // Area damage is granted one time more than its level: level 0 gives 1 and level 3 gives
        // 4. The other two follow their level exactly, so at 0 they are not granted.
        add(AreaDamage, l0 >= 1 ? l0 + 1 : 1);
        add(FireRate, l1);
        add(Speed, l2);
        return;
    }
    // Additions raise events (a new active skill): the lists are read by index, the container
    // looked up again each time.
    for (std::size_t i = 0; i < skills->activeSkillsAvailable.size() && self; ++i) {
        SkillContainer* container = Container();
        if (!container || i >= container->activeSkillsAvailable.size()) break;
        ActiveSkill* s = container->activeSkillsAvailable[i].Get();
        // StoredSkillsUsable has already refused values out of range; the clamp bounds the loop by
        // itself if a value differs by now. A missing key gives 0 passes.
        const int times = s ? std::clamp(prefs->GetInt(s->name, 0), 0, kMaxStoredSkillLevel) : 0;
        const platform::Handle<ActiveSkill> held(s);
        // A stored level of 3 adds the skill three times. The loop ends early if an addition
        // destroys the skill or this object.
        for (int k = 0; k < times && self && held; ++k) {
            if (SkillContainer* c = Container()) c->AddActiveSkillFromSave(held.Get());
        }
    }
    // Passive skills follow after all active ones, by the same rule of one addition per stored
    // level.
    for (std::size_t i = 0; self; ++i) {
        SkillContainer* container = Container();
        if (!container || i >= container->PassiveSkillsAvailable.size()) break;
        PassiveSkill* s = container->PassiveSkillsAvailable[i].Get();
        const int times = s ? std::clamp(prefs->GetInt(s->name, 0), 0, kMaxStoredSkillLevel) : 0;
        const platform::Handle<PassiveSkill> held(s);
        for (int k = 0; k < times && self && held; ++k) {
            if (SkillContainer* c = Container()) c->AddPassiveSkillFromSave(held.Get());
        }
    }
}

void SaveSystem::DeleteSave(EventArgs*) {
    // Lets the next Load restore or grant skills again.
    loaded = false;
    // Called before the keys are deleted; RaiseSave and SaveSkills ask the same gate before they
    // write, and LoadSkills reopens it.
    SnapshotGate::CloseForDelete(*this);
    platform::Prefs* prefs = platform::Prefs::Current();
    if (!prefs) return;
    if (const SkillContainer* skills = Container()) {
        for (const auto& skill : skills->activeSkillsAvailable) {
            if (const ActiveSkill* s = skill.Get()) prefs->DeleteKey(s->name);
        }
        for (const auto& skill : skills->PassiveSkillsAvailable) {
            if (const PassiveSkill* s = skill.Get()) prefs->DeleteKey(s->name);
        }
    }
    // RailController does not listen for DeleteSave, so its "RailCount" is deleted here. Turret
    // stations delete their own keys on the same event.
    for (const char* key : {"TrainPosX", "TrainPosY", "TrainPosZ", "RailCount", SnapshotGate::kLevelKey})
        prefs->DeleteKey(key);
}

namespace {

// The in-game manager resets the skills when it starts; a save system starting before it (or in
// the same priority, in no set order) would see its restore wiped.
const bool kSaveOrderCheck = platform::ContentValidators::AddSceneCheck(
    "save system order",
    [](platform::ContentCheck& check, const std::string& file, const platform::SceneObject& scene) {
        const auto saves = scene.GetComponentsInChildren<SaveSystem>(true);
        const auto managers = scene.GetComponentsInChildren<Orbek::Strondel::InGameManager>(true);
        for (const SaveSystem* save : saves) {
            for (const Orbek::Strondel::InGameManager* igm : managers) {
                // The save system must have the strictly higher number: with the manager at 5, a
                // save system at 6 passes, while one at 5 is reported because equal priorities
                // have no set order.
                if (save->priorityLevel > igm->priorityLevel) continue;
                check.Report(file, "",
                             "the SaveSystem on '" + save->gameObject().GetName() + "' (priorityLevel " +
                                 std::to_string(save->priorityLevel) +
                                 ") does not start after the InGameManager (priorityLevel " +
                                 std::to_string(igm->priorityLevel) +
                                 "), whose skill reset would wipe the restored skills");
            }
        }
    });

}  // namespace

STRONDEL_REGISTER(SaveSystem, "SaveSystem", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("skillContainer", &SaveSystem::skillContainer)
    .Field("AreaDamage", &SaveSystem::AreaDamage)
    .Field("FireRate", &SaveSystem::FireRate)
    .Field("Speed", &SaveSystem::Speed)
    .Method("RaiseSave", &SaveSystem::RaiseSave);
