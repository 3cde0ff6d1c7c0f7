/*
 * Drives a simulated track with one train and checks how stations open, how the stored rail count
 * rebuilds them, and how the train, speed checkpoints and finish volumes react to contact. A test
 * builds a TrackLevel, writes preferences or adds scene objects while nothing has started, calls
 * Start for the first frame, then delivers materials or advances the virtual clock. Preferences
 * therefore have to be in place before Start. Small predicates passed to Indices turn the station
 * list into index lists, so a failure names the wrong station by number.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "framework/events/EventRunner.h"
#include "platform/input/InputFeed.h"
#include "platform/physics/BoxCollider.h"
#include "train/FinishChecker.h"
#include "train/TrackLevel.h"
#include "train/TrainSpeedCheckpoint.h"

using tracktest::TrackLevel;

namespace {

// Picks stations by their position in level.stations, which follows the order along the track, so
// results come out ascending and can be compared with a literal list.
std::vector<int> Indices(const TrackLevel& level, bool (*pick)(const CraftController&)) {
    std::vector<int> out;
    for (std::size_t i = 0; i < level.stations.size(); ++i) {
        if (pick(*level.stations[i])) out.push_back(static_cast<int>(i));
    }
    return out;
}

bool Shown(const CraftController& c) { return c.gameObject().activeSelf(); }
// Requiring !unlocked keeps Craftable and Built disjoint, so no index can appear in both lists.
bool Craftable(const CraftController& c) { return c.craftable && !c.unlocked; }
bool Built(const CraftController& c) { return c.unlocked; }

}  // namespace

TEST(RailController, AFreshLevelShowsFourStationsOfWhichOnlyTheFirstTakesMaterials) {
    TrackLevel level;
    level.Start();
    EXPECT_EQ(Indices(level, Shown), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Indices(level, Craftable), (std::vector<int>{0}));
    EXPECT_TRUE(Indices(level, Built).empty());
    EXPECT_EQ(level.StoredRailCount(), 1);
    // The fixture creates the halos inactive, so an active one here was switched on during Start.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(level.stations[i]->HaloModel->activeSelf()) << i;
}

TEST(RailController, EachDeliveredMaterialOpensTheNextStationAndShowsOneMore) {
    TrackLevel level(6, 3);
    level.Start();
    // One of the three materials station 0 needs: it stays unbuilt, yet station 1 already opens
    // and the count goes from 1 to 2.
    level.stations[0]->AddMaterial();
    EXPECT_EQ(Indices(level, Craftable), (std::vector<int>{0, 1}));
    EXPECT_EQ(Indices(level, Shown), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(level.StoredRailCount(), 2);
    // Past the end of the list only the count grows.
    for (int i = 0; i < 8; ++i) level.stations[1]->AddMaterial();
    // Station 1 needs 3 materials but gets 8, and the count takes them all: 2 + 8 = 10.
    EXPECT_EQ(Indices(level, Shown).size(), 6u);
    EXPECT_EQ(level.StoredRailCount(), 10);
}

TEST(RailController, TheAKeyOpensTheNextWindow) {
    TrackLevel level;
    level.Start();
    platform::InputFeed::PressKey(platform::KeyCode::A);
    level.world.Step();
    // The second Step runs with the key released, and a count of 2 shows that one press opened one
    // window.
    platform::InputFeed::ReleaseKey(platform::KeyCode::A);
    level.world.Step();
    EXPECT_EQ(Indices(level, Craftable), (std::vector<int>{0, 1}));
    EXPECT_EQ(level.StoredRailCount(), 2);
}

// A stored count builds that many stations at once and opens one more; a count this track cannot
// have reached, or one stored in another level, is no snapshot.
TEST(RailController, AStoredCountRestoresTheTrackOnlyWhenItIsOneThisLevelWrote) {
    // craftable is the first index that still takes materials, or -1 when none does.
    struct Case {
        std::optional<int> stored;
        std::optional<int> stampedLevel;  // "SnapshotLevel"; the stored "Level" is 2
        std::vector<int> built;
        int craftable;
        bool warned;
    };
    // Counts of 6 and 19 give the same track because six stations exist; 3 builds stations 0 to 2
    // and opens station 3.
    const Case cases[] = {
        {std::nullopt, std::nullopt, {}, 0, false},
        {3, 2, {0, 1, 2}, 3, false},
        {6, 2, {0, 1, 2, 3, 4, 5}, -1, false},
        {19, 2, {0, 1, 2, 3, 4, 5}, -1, false},  // 1 + 6 x 3: every material delivered
        {20, 2, {}, 0, true},
        {-4, 2, {}, 0, true},
        {3, 1, {}, 0, true},
        {3, std::nullopt, {}, 0, true},
    };
    for (const Case& c : cases) {
        TrackLevel level(6, 3);
        level.world.prefs().SetInt("Level", 2);
        if (c.stored) level.world.prefs().SetInt("RailCount", *c.stored);
        // An absent stamp is left unset rather than written as 0, since a missing key and a wrong
        // number are separate cases.
        if (c.stampedLevel) level.world.prefs().SetInt(SnapshotGate::kLevelKey, *c.stampedLevel);
        level.Start();
        const std::string where = "stored " + (c.stored ? std::to_string(*c.stored) : std::string("none")) +
                                  ", stamped " + (c.stampedLevel ? std::to_string(*c.stampedLevel) : "none");
        EXPECT_EQ(Indices(level, Built), c.built) << where;
        const std::vector<int> craftable = Indices(level, Craftable);
        EXPECT_EQ(craftable.empty() ? -1 : craftable.front(), c.craftable) << where;
        // An impossible count and a foreign stamp need not log the same text, so either message is
        // accepted.
        EXPECT_EQ(level.world.logs().Contains("RailController") || level.world.logs().Contains("discarded"), c.warned)
            << where;
        // Whatever was stored, Start leaves the stamp equal to the current level.
        EXPECT_EQ(level.world.prefs().GetInt(SnapshotGate::kLevelKey, -1), 2) << where;
    }
}

TEST(TrainMove, WaitsInsideAnUnbuiltStationAndRollsOnOnceItIsBuilt) {
    TrackLevel level(6, 3);
    level.Start();
    // At speed 5 the nose goes from z 2 to the station's near face at z 9 in 1.4 s, so 4 s is
    // ample.
    level.world.Advance(4.0);
    const float stopped = level.TrainZ();
    // The train's nose (2 ahead of its centre) is inside station 0 (z 9 to 11).
    EXPECT_GT(stopped + 2.0f, 9.0f);
    EXPECT_LT(stopped, 11.0f);
    EXPECT_FALSE(level.move->canmove);
    level.world.Advance(30.0);
    EXPECT_FLOAT_EQ(level.TrainZ(), stopped);

    // The third delivery reaches required = 3 and builds the station within the call, before
    // another frame runs.
    for (int i = 0; i < 3; ++i) level.stations[0]->AddMaterial();
    ASSERT_TRUE(level.stations[0]->unlocked);
    EXPECT_FALSE(level.stations[0]->GetComponent<platform::BoxCollider>()->isTrigger);
    EXPECT_TRUE(level.stations[0]->UnlockObj->activeSelf());
    // The next physics step ends the overlap, and the train moves in that very frame.
    int frames = 0;
    // The bound of 3 frames keeps a train that fails to restart from hanging the test.
    while (!level.move->canmove && frames < 3) {
        EXPECT_FLOAT_EQ(level.TrainZ(), stopped);
        level.world.Step();
        ++frames;
    }
    EXPECT_TRUE(level.move->canmove);
    EXPECT_LE(frames, 2) << "a physics step comes at least every other frame";
    EXPECT_GT(level.TrainZ(), stopped);
    // Station 1 has taken nothing: the train stops again there.
    level.world.Advance(4.0);
    EXPECT_FALSE(level.move->canmove);
    // Station 1 spans z 15 to 17; the nose needs about 6 more units from z 9, which is 1.2 s at
    // speed 5.
    EXPECT_GT(level.TrainZ() + 2.0f, 15.0f);
    EXPECT_LT(level.TrainZ(), 17.0f);
}

TEST(TrainMove, ABuiltStationDoesNotStopTheTrain) {
    TrackLevel level(2, 1);
    // Both stations are restored as built. The stamp 0 matches because this test stores no Level;
    // with a mismatch the count would be discarded and the train would stop at station 0.
    level.world.prefs().SetInt("RailCount", 2);
    level.world.prefs().SetInt(SnapshotGate::kLevelKey, 0);
    level.Start();
    level.world.Advance(6.0);
    EXPECT_TRUE(level.move->canmove);
    // 5 units per second for 6 s is 30; the tolerance covers a frame or two of 5 / 60 = 0.083
    // units.
    EXPECT_NEAR(level.TrainZ(), 30.0f, 0.2f);
}

TEST(TrainSpeedCheckpoint, TheFirstCheckpointSlowsTheTrainToTwoAndASecondLeavesItThere) {
    TrackLevel level(0);
    std::vector<TrainSpeedCheckpoint*> checkpoints;
    for (float z : {5.0f, 9.0f}) {
        platform::SceneObject& point = level.world.Make("Checkpoint");
        point.transform().SetPosition({0.0f, 0.0f, z});
        auto box = point.AddComponent<platform::BoxCollider>();
        box->isTrigger = true;
        checkpoints.push_back(&*point.AddComponent<TrainSpeedCheckpoint>());
    }
    level.Start();
    level.world.Advance(1.0);  // the nose reaches z 5 at 0.6 s
    // After the first checkpoint, 0.4 s at speed 2 brings the nose to about 5.8, short of the
    // second at 9, so that one must still be enabled.
    EXPECT_FLOAT_EQ(level.move->speed, 2.0f);
    EXPECT_FALSE(checkpoints[0]->enabled());
    EXPECT_TRUE(checkpoints[1]->enabled());
    const float before = level.TrainZ();
    level.world.Advance(4.0);
    EXPECT_FLOAT_EQ(level.move->speed, 2.0f);
    EXPECT_FALSE(checkpoints[1]->enabled());
    // 4 s at speed 2 is 8 units, which carries the nose past z 9; a checkpoint that lowered the
    // speed again would fall short of this.
    EXPECT_NEAR(level.TrainZ() - before, 8.0f, 0.1f);
}

TEST(FinishChecker, TheTrainWinsTheLevelOnceAndNotAfterALoss) {
    for (const bool lostFirst : {false, true}) {
        TrackLevel level(0);
        for (float z : {6.0f, 8.0f}) {  // two finish volumes the train crosses
            platform::SceneObject& finish = level.world.Make("Finish");
            finish.transform().SetPosition({0.0f, 0.0f, z});
            auto box = finish.AddComponent<platform::BoxCollider>();
            box->isTrigger = true;
            finish.AddComponent<FinishChecker>();
        }
        level.Start();
        // The first frame leaves the train far short of z 6, so the state is Fail before a finish
        // volume is touched.
        if (lostFirst) level.params.SetGameState(GameState::Fail);
        // Without a loss the nose reaches the volumes after about 0.8 s and 1.2 s, so both are
        // crossed and the win must still be announced once.
        level.world.Advance(3.0);
        EXPECT_EQ(level.heard.Count(EventTypes::LevelSuccess), lostFirst ? 0 : 1) << lostFirst;
        EXPECT_EQ(level.heard.Count(EventTypes::FinishTriggered), lostFirst ? 0 : 1) << lostFirst;
    }
}
