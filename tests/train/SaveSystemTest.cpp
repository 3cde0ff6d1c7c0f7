/*
 * Checks what a level start restores from the stored preferences, what pausing or losing focus
 * writes back, and when either is refused. SavedLevel extends the track fixture with skills, a
 * turret station and a SaveSystem; a test edits its preferences and bought upgrades, then calls
 * Load, which runs the start-up steps in their required order. A stored level for the first
 * passive skill decides between restoring saved skills and granting starting ones. The level stamp
 * decides whether a snapshot belongs to the current level, and deleting the save or winning stops
 * further writes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "framework/events/EventRunner.h"
#include "platform/input/InputFeed.h"
#include "skills/ActiveSkill.h"
#include "skills/IncrementingProperty.h"
#include "skills/PassiveSkill.h"
#include "skills/SkillContainer.h"
#include "train/SaveSystem.h"
#include "train/TrackLevel.h"

using tracktest::TrackLevel;

namespace {

// The least an active skill needs in order to be stored and restored; CreateEffectArgument can
// return null because no test here casts the skill.
struct TestActive : ActiveSkill {
    std::string BaseClass() const override { return "TestActive"; }
    std::string ArgumentClass() const override { return "SkillArgument"; }
    std::string ExecutorClass() const override { return ""; }
    SkillArgument* CreateEffectArgument(platform::SceneObject&) override { return nullptr; }
    float GetNextCastTime() override { return 5.0f; }
    float GetDuration() override { return 1.0f; }
};

// A track level with a save system, one turret station and the skills: three passives (the first
// decides fresh or continued) and one active; the container's first three bought upgrades.
struct SavedLevel {
    // The container and the SaveSystem are given addresses of this object's own members, so a
    // SavedLevel must stay where it was built and must not be copied or moved.
    explicit SavedLevel(int stations = 3) : level(stations, 1) {
        const char* passiveNames[] = {"AREA DAMAGE", "FIRE RATE", "SPEED"};
        for (int i = 0; i < 3; ++i) {
            passives[i].name = passiveNames[i];
            passives[i].maxLevel = 10;
            // Both position and name matter: bought[i] feeds passives[i] at a fresh start, and the
            // passive's name is the preference key its level is stored under.
            container.PassiveSkillsAvailable.emplace_back(&passives[i]);
            bought[i].name = std::string("BOUGHT ") + std::to_string(i);
            container.IncrementalSkills.emplace_back(&bought[i]);
        }
        nova.name = "NOVA EXPLOSION";
        nova.maxLevel = 5;
        container.activeSkillsAvailable.emplace_back(&nova);

        platform::SceneObject& station = level.world.Make("TurretStation");
        station.SetTag("Craft");
        // Thirty units to the side of the track, so the train does not run into this station and
        // stop.
        station.transform().SetPosition({30.0f, 0.0f, 0.0f});
        station.AddComponent<platform::BoxCollider>()->isTrigger = true;
        turret = &*station.AddComponent<CraftController>();
        turret->turret = true;
        turret->required = 2;
        // The built state of this station is stored under its Name, as 1, whereas the rail
        // stations share RailCount.
        turret->Name = "TurretStationA";
        platform::SceneObject& built = level.world.Make("Turret", &station);
        built.SetActive(false);
        turret->UnlockObj = &built;

        player = &level.world.Make("Player");
        dump = &level.world.Make("Dump");
        // Differs from where the player starts, so a restore that moves the player to Dumppos is
        // visible.
        dump->transform().SetPosition({-3.0f, 0.0f, 7.0f});
        level.move->Player = player;
        level.move->Dumppos = &dump->transform();

        save = &*level.world.Make("SaveSystem").AddComponent<SaveSystem>();
        save->skillContainer = &container;
        save->AreaDamage = &passives[0];
        save->FireRate = &passives[1];
        save->Speed = &passives[2];
    }

    // Everything starts, then the ordered start-up: the skill reset, then the save system.
    void Load() {
        level.Start();
        // The reset has to come first: run after OnSceneLoadComplete, it would wipe the skill
        // levels just restored.
        container.Reset();
        save->OnSceneLoadComplete();
    }

    platform::Prefs& prefs() { return level.world.prefs(); }

    TrackLevel level;
    SkillContainer container;
    PassiveSkill passives[3];
    IncrementingProperty bought[3];
    TestActive nova;
    CraftController* turret = nullptr;
    platform::SceneObject* player = nullptr;
    platform::SceneObject* dump = nullptr;
    SaveSystem* save = nullptr;
};

}  // namespace

TEST(SaveSystem, AFreshLevelGrantsTheStartingSkillsFromTheBoughtUpgrades) {
    struct Case {
        int l0, l1, l2;
        int area, fireRate, speed;
    };
    // The first passive gets its bought level plus one, the others exactly theirs: 2, 0, 1 gives
    // 3, 0, 1. For 5000 a bound of 1000 applies, plus one, giving 1001; maxLevel, 10 here, is not
    // what limits it.
    const Case cases[] = {
        {2, 0, 1, 3, 0, 1},
        {0, 0, 0, 1, 0, 0},
        {1, 3, 0, 2, 3, 0},
        {5000, 0, 0, 1001, 0, 0},  // a damaged stored upgrade level is bounded, not looped over
    };
    for (const Case& c : cases) {
        SavedLevel saved;
        saved.bought[0].Level = c.l0;
        saved.bought[1].Level = c.l1;
        saved.bought[2].Level = c.l2;
        saved.Load();
        const std::string where = std::to_string(c.l0) + "," + std::to_string(c.l1) + "," + std::to_string(c.l2);
        EXPECT_EQ(saved.passives[0].Level, c.area) << where;
        EXPECT_EQ(saved.passives[1].Level, c.fireRate) << where;
        EXPECT_EQ(saved.passives[2].Level, c.speed) << where;
        EXPECT_FALSE(saved.container.Owns(&saved.nova)) << where;
    }
}

TEST(SaveSystem, AContinuedLevelRestoresTheStoredSkillsAndOnlyThose) {
    SavedLevel saved;
    // A level stored for the first passive marks the run as continued. FIRE RATE has no stored
    // level, so it stays unowned at 0.
    saved.prefs().SetInt("AREA DAMAGE", 2);
    saved.prefs().SetInt("NOVA EXPLOSION", 1);
    saved.bought[0].Level = 4;  // ignored: the level is continued
    saved.Load();
    EXPECT_EQ(saved.passives[0].Level, 2);
    EXPECT_EQ(saved.passives[1].Level, 0);
    EXPECT_FALSE(saved.container.Owns(&saved.passives[1]));
    // An active skill saved at level 1 is owned again, at level 0.
    EXPECT_TRUE(saved.container.Owns(&saved.nova));
    EXPECT_EQ(saved.nova.Level, 0);
    // A second Load in the same level restores nothing more.
    saved.level.bus->InvokeEvent(EventTypes::Load, nullptr);
    EXPECT_EQ(saved.passives[0].Level, 2);
}

TEST(SaveSystem, AStoredSkillLevelPlayCannotReachStartsTheLevelFresh) {
    SavedLevel saved;
    saved.prefs().SetInt("AREA DAMAGE", 2);
    // Far above this skill's maxLevel of 5. One impossible level rejects the whole stored set:
    // AREA DAMAGE comes out as the fresh 0 + 1 = 1 and not the stored 2, although its own value is
    // in range.
    saved.prefs().SetInt("NOVA EXPLOSION", 2'000'000'000);
    saved.Load();
    EXPECT_TRUE(saved.level.world.logs().Contains("NOVA EXPLOSION"));
    EXPECT_EQ(saved.passives[0].Level, 1);
    EXPECT_FALSE(saved.container.Owns(&saved.nova));
}

TEST(SaveSystem, PauseAndResumeWriteTheSameSnapshotAndTheNextRunRestoresIt) {
    // An optional lets the first run be destroyed before the second is built; in_place constructs
    // it without a move, which its internal addresses would not survive.
    std::optional<SavedLevel> run(std::in_place);
    SavedLevel& saved = *run;
    saved.prefs().SetInt("Level", 1);
    saved.Load();
    saved.level.world.Advance(1.0);
    saved.turret->AddMaterial();
    // The second delivery reaches required = 2 and builds the turret station, which the snapshot
    // records as 1.
    saved.turret->AddMaterial();
    saved.container.AddPassiveSkill(&saved.passives[1]);
    const glm::vec3 at = saved.level.train->transform().position();
    saved.level.world.engine().SendAppPause(true);
    const float z = saved.prefs().GetFloat("TrainPosZ", -1.0f);
    EXPECT_FLOAT_EQ(z, at.z);
    // No frame runs between pause and resume, so the train cannot move and the second write has to
    // repeat the first.
    saved.level.world.engine().SendAppPause(false);
    EXPECT_FLOAT_EQ(saved.prefs().GetFloat("TrainPosZ", -1.0f), z);
    EXPECT_EQ(saved.prefs().GetInt("TurretStationA", -1), 1);
    EXPECT_EQ(saved.prefs().GetInt("AREA DAMAGE", -1), 1);
    EXPECT_EQ(saved.prefs().GetInt("FIRE RATE", -1), 1);
    EXPECT_EQ(saved.prefs().GetInt(SnapshotGate::kLevelKey, -1), 1);

    // The preferences belong to the level's world, so they are copied out before it goes. The
    // variant remembers the stored type, because a key has to be written back with the setter of
    // its kind.
    std::map<std::string, std::variant<int, float>> stored;
    for (const std::string& key : saved.prefs().Keys()) {
        if (saved.prefs().KindOf(key) == platform::Prefs::Kind::Float)
            stored[key] = saved.prefs().GetFloat(key);
        else
            stored[key] = saved.prefs().GetInt(key);
    }
    // From here on saved refers to a destroyed object; z is a copy and stays valid. Constructing a
    // TrackLevel resets shared static state, so the two runs must not overlap.
    run.reset();

    std::optional<SavedLevel> restarted(std::in_place);
    SavedLevel& next = *restarted;
    for (const auto& [key, value] : stored) {
        if (const float* f = std::get_if<float>(&value))
            next.prefs().SetFloat(key, *f);
        else
            next.prefs().SetInt(key, std::get<int>(value));
    }
    next.Load();
    // Load runs its one frame before the restore, so no rolling is added and the position matches.
    EXPECT_FLOAT_EQ(next.level.TrainZ(), z);
    EXPECT_EQ(next.player->transform().position(), glm::vec3(-3.0f, 0.0f, 7.0f));
    EXPECT_TRUE(next.turret->unlocked);
    EXPECT_EQ(next.passives[0].Level, 1);
    EXPECT_EQ(next.passives[1].Level, 1);
}

TEST(SaveSystem, ASnapshotOfAnotherLevelIsDiscardedWithAWarning) {
    SavedLevel saved;
    saved.prefs().SetInt("Level", 2);
    // The stamp alone is wrong here: 3 is a possible rail count for three stations that need one
    // material each (at most 1 + 3 = 4), so the discard comes from the level mismatch.
    saved.prefs().SetInt(SnapshotGate::kLevelKey, 1);
    saved.prefs().SetFloat("TrainPosX", 0.0f);
    saved.prefs().SetFloat("TrainPosY", 0.0f);
    saved.prefs().SetFloat("TrainPosZ", 40.0f);
    saved.prefs().SetInt("RailCount", 3);
    saved.prefs().SetInt("TurretStationA", 1);
    saved.prefs().SetInt("AREA DAMAGE", 4);
    saved.Load();
    EXPECT_TRUE(saved.level.world.logs().Contains("discarded"));
    EXPECT_NEAR(saved.level.TrainZ(), 0.0f, 0.1f);  // one frame of rolling
    EXPECT_FALSE(saved.level.stations[0]->unlocked);
    EXPECT_FALSE(saved.turret->unlocked);
    EXPECT_FALSE(saved.prefs().HasKey("TurretStationA"));
    EXPECT_FALSE(saved.prefs().HasKey("TrainPosX"));
    EXPECT_EQ(saved.passives[0].Level, 1);  // the fresh branch
    // This level's own snapshot is written again from now on.
    saved.level.world.engine().SendAppFocus(false);
    EXPECT_EQ(saved.prefs().GetInt(SnapshotGate::kLevelKey, -1), 2);
    EXPECT_TRUE(saved.prefs().HasKey("TrainPosX"));
}

TEST(SaveSystem, AStoredTrainPositionThatIsNoPlaceOnTheTrackLeavesTheTrainWhereItIs) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const float bad : {nan, inf, 1e9f}) {
        SavedLevel saved;
        // The stamp matches the level, which is 0 when none is stored, so the snapshot passes the
        // level check and the position itself is what gets rejected.
        saved.prefs().SetInt(SnapshotGate::kLevelKey, 0);
        saved.prefs().SetFloat("TrainPosX", 0.0f);
        // X and Z are plausible, so one bad axis has to reject the position as a whole; 1e9 is
        // finite and tests the range.
        saved.prefs().SetFloat("TrainPosY", bad);
        saved.prefs().SetFloat("TrainPosZ", 5.0f);
        saved.Load();
        EXPECT_TRUE(std::isfinite(saved.level.TrainZ())) << bad;
        // Speed 5 at 60 frames per second moves the train 0.083 in the frame that Load runs,
        // inside the tolerance of 0.1.
        EXPECT_NEAR(saved.level.TrainZ(), 0.0f, 0.1f) << bad;
        // A refused position leaves the player where it was too, not at the dump point.
        EXPECT_EQ(saved.player->transform().position(), glm::vec3(0.0f)) << bad;
        EXPECT_TRUE(saved.level.world.logs().Contains("not a place on the track")) << bad;
    }
}

TEST(SaveSystem, AfterDeleteSaveNeitherAPauseNorADeliveryWritesTheSnapshotBackUntilTheNextLoad) {
    SavedLevel saved;
    saved.Load();
    saved.level.world.engine().SendAppPause(true);
    ASSERT_TRUE(saved.prefs().HasKey("TrainPosX"));
    Orbek::Managers::Events::EventRunner::DeleteSave();
    for (const char* key : {"TrainPosX", "RailCount", "AREA DAMAGE", SnapshotGate::kLevelKey})
        EXPECT_FALSE(saved.prefs().HasKey(key)) << key;
    saved.level.world.engine().SendAppPause(false);
    saved.level.world.engine().SendAppFocus(false);
    // A delivery stores the rail count by itself, so this path has to be blocked as well as pause
    // and focus.
    saved.level.stations[0]->AddMaterial();
    for (const char* key : {"TrainPosX", "RailCount", "AREA DAMAGE", "TurretStationA", SnapshotGate::kLevelKey})
        EXPECT_FALSE(saved.prefs().HasKey(key)) << key;
    // A Load in the same level starts it fresh again, and saves are made again.
    saved.level.bus->InvokeEvent(EventTypes::Load, nullptr);
    // The container is not reset between the two Loads, so the second fresh grant lands on top of
    // the first: 1 + 1 = 2.
    EXPECT_EQ(saved.passives[0].Level, 2);
    saved.level.world.engine().SendAppPause(true);
    EXPECT_TRUE(saved.prefs().HasKey("TrainPosX"));
}

TEST(SaveSystem, NothingIsSavedOnceTheLevelIsWonAndTheWKeyWinsItOnce) {
    SavedLevel saved;
    saved.Load();
    platform::InputFeed::PressKey(platform::KeyCode::W);
    saved.level.world.Step();
    // Releasing the key for a frame makes the next press a new one, so the win is tried twice.
    platform::InputFeed::ReleaseKey(platform::KeyCode::W);
    saved.level.world.Step();
    platform::InputFeed::PressKey(platform::KeyCode::W);
    saved.level.world.Step();
    platform::InputFeed::ReleaseKey(platform::KeyCode::W);
    EXPECT_EQ(saved.level.heard.Count(EventTypes::LevelSuccess), 1);
    saved.level.world.engine().SendAppPause(true);
    // Nothing was paused before the win either, so a key found here would have come from a save
    // after it.
    EXPECT_FALSE(saved.prefs().HasKey("TrainPosX"));
    EXPECT_FALSE(saved.prefs().HasKey("AREA DAMAGE"));
}
