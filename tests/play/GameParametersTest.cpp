/*
 * Exercises GameParameters: how it picks the current chapter from the stored player level, and how
 * changing its state is announced to listeners. The fixture wires three chapters into a set and
 * hands that to the parameters, with a TestWorld supplying preferences and logs. Tests about
 * announcements first call ListenToStateChanges, which installs an event manager and registers the
 * recorder. The others run without a bus, and one of them depends on that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/GameStateArg.h"
#include "framework/events/IntArgs.h"
#include "play/ChapterSet.h"
#include "play/ChapterWaveFormation.h"
#include "play/GameParameters.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::IntArgs;
using Orbek::Managers::Events::Listener;
using Orbek::Strondel::ChapterSet;
using Orbek::Strondel::ChapterWaveFormation;
using Orbek::Strondel::WaveInfo;
using testsupport::TestWorld;

namespace {

// A snapshot taken while the event is being delivered. The pointer is kept for comparing identity,
// and what the tests need from the record is copied, so nothing has to read through args
// afterwards.
struct Heard {
    EventArgs* args;
    GameState stateDuringDispatch;
    bool hadStateArg;
    GameState oldState;
};

struct StateRecorder {
    std::vector<Heard> heard;
    void Hear(EventArgs* args) {
        // The cast gives null for any other kind of record. oldState then falls back to
        // WelcomeMenu, which is also a real state, so it means something only when hadStateArg is
        // true.
        auto* arg = dynamic_cast<GameStateArg*>(args);
        heard.push_back(
            {args, GameParameters::Instance()->State, arg != nullptr, arg ? arg->oldState : GameState::WelcomeMenu});
    }
};

struct GameParametersTest : ::testing::Test {
    GameParametersTest() {
        for (int i = 0; i < 3; ++i) {
            // Runs after all members are built, so the world already exists here. The set is given
            // the addresses of the fixture's own chapters, which lets tests compare pointers.
            chapters[i].SetName("Chapter " + std::to_string(i));
            set.Add(&chapters[i]);
        }
        params._Chapterset = &set;
    }

    // Kept out of the constructor so that a test can run with no bus at all. It replaces the event
    // manager, and it must be called before the state changes a test wants to hear.
    void ListenToStateChanges() {
        MainManager* main = MainManager::Instance();
        main->eventManager = std::make_unique<Orbek::Managers::Events::EventManager>();
        main->eventManager->Initialize();
        main->eventManager->Register(EventTypes::OnGameStateChanged, Listener::Of<&StateRecorder::Hear>(&recorder));
    }

    StateRecorder recorder;
    ChapterWaveFormation chapters[3];
    ChapterSet set;
    GameParameters params;
    TestWorld world;  // last, so it goes first: the bus dies before what it refers to
};

}  // namespace

TEST_F(GameParametersTest, CurrentChapterFollowsTheStoredLevelClampedToTheSet) {
    EXPECT_EQ(GameParameters::PlayerLevel(), 0) << "no stored level";
    EXPECT_EQ(params.CurrentChapter(), &chapters[0]);
    struct Case {
        int level;
        ChapterWaveFormation* expected;
    };
    // Three chapters give indices 0 to 2, so level 7 ends up at chapter 2 and level -3 at chapter
    // 0, while 1 and 2 are used as they are.
    for (const Case& c :
         {Case{1, &chapters[1]}, Case{2, &chapters[2]}, Case{7, &chapters[2]}, Case{-3, &chapters[0]}}) {
        world.prefs().SetInt("Level", c.level);
        // Clamping belongs to the lookup alone: after storing 7, PlayerLevel still answers 7
        // although chapter 2 is returned.
        EXPECT_EQ(GameParameters::PlayerLevel(), c.level) << "the stored value itself is kept";
        EXPECT_EQ(params.CurrentChapter(), c.expected) << "level " << c.level;
    }
}

TEST_F(GameParametersTest, NoChapterToGiveYieldsNoneWithALogLine) {
    set.Clear();
    EXPECT_EQ(params.CurrentChapter(), nullptr);
    params._Chapterset = nullptr;
    EXPECT_EQ(params.CurrentChapter(), nullptr);
    // One line for the empty set and one for the missing set, counted before Reset is called.
    EXPECT_EQ(world.logs().Count("no current chapter"), 2u);
    params.Reset();  // still clears what it can
    EXPECT_EQ(params.STORE_EnemyKills, 0);
}

TEST_F(GameParametersTest, SameStateTwiceRaisesOnceAndLogsOnce) {
    ListenToStateChanges();
    // With no record passed in, listeners get a GameStateArg carrying the previous state. The
    // second call finds the state already Playing and only logs.
    params.SetGameState(GameState::Playing, nullptr);
    params.SetGameState(GameState::Playing, nullptr);
    ASSERT_EQ(recorder.heard.size(), 1u);
    EXPECT_EQ(recorder.heard[0].stateDuringDispatch, GameState::Playing) << "listeners read the new state";
    // Fatal because the recorder's fallback is WelcomeMenu too; without this the next check could
    // pass with no state record at all.
    ASSERT_TRUE(recorder.heard[0].hadStateArg);
    EXPECT_EQ(recorder.heard[0].oldState, GameState::WelcomeMenu);
    EXPECT_EQ(world.logs().Count("SameStateCall on SetGameState (Playing) No Events Called"), 1u);
}

TEST_F(GameParametersTest, CallersRecordIsPassedThroughUnchanged) {
    ListenToStateChanges();
    IntArgs mine(42);
    params.SetGameState(GameState::LevelUp, &mine);
    ASSERT_EQ(recorder.heard.size(), 1u);
    // The very same object must arrive, not a copy. As it is an IntArgs, listeners get no old
    // state with it.
    EXPECT_EQ(recorder.heard[0].args, &mine);
    EXPECT_FALSE(recorder.heard[0].hadStateArg);
    EXPECT_EQ(mine.value, 42);
    EXPECT_EQ(params.State, GameState::LevelUp);
}

TEST_F(GameParametersTest, ResetWhenAlreadyWelcomeMenuStillRewindsAndClears) {
    ListenToStateChanges();
    // Level 1 makes chapters[1] the current chapter, the one Reset is expected to rewind.
    world.prefs().SetInt("Level", 1);
    WaveInfo wave;
    chapters[1].Add(&wave);
    // Moves the chapter off its starting index, so the -1 checked after Reset proves a rewind and
    // not an untouched chapter.
    chapters[1].GetNext();
    params.STORE_EnemyKills = 17;

    params.Reset();
    EXPECT_EQ(chapters[1].Index, -1);
    EXPECT_EQ(params.STORE_EnemyKills, 0);
    // The state was WelcomeMenu already, so no event is raised, yet the rewind and the cleared
    // kill count above still happened. The clean-up must not hang on the state changing.
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_TRUE(world.logs().Contains("SameStateCall on SetGameState (WelcomeMenu) No Events Called"));

    params.SetGameState(GameState::Fail);
    params.Reset();
    // One event for going to Fail and one for Reset going back to WelcomeMenu. The silent first
    // Reset added none, so index 1 is the return.
    ASSERT_EQ(recorder.heard.size(), 2u);
    EXPECT_EQ(recorder.heard[1].oldState, GameState::Fail);
    EXPECT_EQ(params.State, GameState::WelcomeMenu);
}

TEST_F(GameParametersTest, WithoutABusTheStateStillChanges) {
    // ListenToStateChanges is not called here, so there is nothing to raise the event on. The
    // state must change all the same, with a log line in place of the event.
    params.SetGameState(GameState::Win);
    EXPECT_EQ(params.State, GameState::Win);
    EXPECT_TRUE(world.logs().Contains("OnGameStateChanged not raised"));
}
