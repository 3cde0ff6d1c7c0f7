#pragma once

#include "framework/boot/QoMonoBehaviour.h"
#include "platform/objects/Handle.h"

namespace Orbek::Managers::Events {
class EventArgs;
}
class PassiveSkill;
class SkillContainer;

// Keeps a snapshot of the level under way so that leaving the app mid-level loses nothing: the
// app going to the background (pause or resume), losing focus or quitting raises Save, and every
// owner of saved state writes its keys (the train its position, turret stations their built
// state, this the skill levels); the store is flushed at once, so a kill right after loses
// nothing. When the level has loaded it raises Load: a level with no snapshot gets the starting
// passive skills, a continued one its stored skills back. DeleteSave (restart, next level) throws
// the snapshot away. The W key wins the level.
//
// It must start after the in-game manager, whose skill reset would otherwise wipe the restore:
// `strondel check` reports a level where it does not.
class SaveSystem : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    platform::Handle<SkillContainer> skillContainer;
    platform::Handle<PassiveSkill> AreaDamage;
    platform::Handle<PassiveSkill> FireRate;
    platform::Handle<PassiveSkill> Speed;
    bool loaded = false;

    // A stored skill level above this is not one play can reach: the snapshot is not used.
    static constexpr int kMaxStoredSkillLevel = 1000;

    void OnSceneLoadComplete() override;
    void OnUpdate() override;
    void OnAppPause(bool paused) override;
    void OnAppFocus(bool focused) override;
    void OnAppQuit() override;

    void SaveSkills(Orbek::Managers::Events::EventArgs* args);
    void LoadSkills(Orbek::Managers::Events::EventArgs* args);
    void DeleteSave(Orbek::Managers::Events::EventArgs* args);
    void OutcomeKnown(Orbek::Managers::Events::EventArgs* args);

    // Raises Save unless the level's outcome is known or its snapshot was deleted, then flushes
    // the store.
    void RaiseSave();

private:
    SkillContainer* Container() const;
    bool StoredSkillsUsable(const SkillContainer& skills) const;
};
