/*
 * Drives the in-game manager and the progress bar component through the event bus and checks what
 * they leave behind: levels, collected experience, stored preferences, logs and the bars sent out.
 * Both fixtures put a new EventManager into the MainManager singleton, build their objects in a
 * TestWorld, and let QoMonoBehaviour::Initialize run the start-up. After that a test raises events
 * and reads the results at once, or moves the world's clock first where the code waits. Fields
 * that decide what gets registered or sent at start-up must be set before Initialize. LevelFinish
 * ends a level and takes the listeners off again, which the tests that play several levels in a
 * loop rely on.
 */
#include <gtest/gtest.h>

#include <tuple>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/boot/MainManager.h"
#include "framework/events/BoolArgs.h"
#include "framework/events/CurrencyArgs.h"
#include "framework/events/EventManager.h"
#include "framework/events/IntArgs.h"
#include "platform/loop/Application.h"
#include "platform/presentation/Animator.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/services/Haptics.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "play/BarUpdater.h"
#include "play/ChapterSet.h"
#include "play/ChapterWaveFormation.h"
#include "play/GameParameters.h"
#include "play/InGameManager.h"
#include "play/ProgressUpdateArgs.h"
#include "play/WaveExecutor.h"
#include "play/WaveInfo.h"
#include "play/XPGainArgs.h"
#include "skills/IncrementingProperty.h"
#include "skills/PassiveSkill.h"
#include "skills/SkillContainer.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::BoolArgs;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::IntArgs;
using Orbek::Managers::Events::Listener;
using Orbek::Managers::Game::QoMonoBehaviour;
using Orbek::Strondel::BarUpdater;
using Orbek::Strondel::InGameManager;

namespace {

// One bar event as it was heard. The game state is captured along with the values, so a test can
// prove that the state changed before the bar was sent and not after it.
struct Bar {
    float percent;
    std::string text;
    GameState stateThen;
    // Exact float comparison works here because the expected values come from the same single
    // division, such as 10.0f / 15.0f, and not from a chain of roundings.
    friend bool operator==(const Bar& a, const Bar& b) {
        return a.percent == b.percent && a.text == b.text && a.stateThen == b.stateThen;
    }
};

// Lets googletest print a failed comparison with readable values and the state's name in place of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Bar& bar) {
    return out << "{" << bar.percent << ", \"" << bar.text << "\", " << GameParameters::StateName(bar.stateThen) << "}";
}

struct BarLog {
    GameParameters* params = nullptr;
    std::vector<Bar> bars;
    // Copies the values out, since the record belongs to the sender. A null or foreign record is
    // kept as -1 and "?", so it shows up as a mismatch and is not lost. The params pointer must be
    // set before the first event arrives.
    void Heard(EventArgs* args) {
        auto* p = dynamic_cast<ProgressUpdateArgs*>(args);
        bars.push_back({p ? p->percent : -1.0f, p ? p->Text : "?", params->State});
    }
};

struct EarnLog {
    std::vector<std::tuple<int, int, bool>> earned;
    void Heard(EventArgs* args) {
        // Records of another type, and null, leave no entry.
        if (auto* c = dynamic_cast<Orbek::Managers::Events::CurrencyArgs*>(args)) {
            earned.emplace_back(c->currencyId, c->changeAmount, c->addIncrementally);
        }
    }
};

// A target for the level-up list authored on the manager.
class LevelUpListener : public platform::Behaviour {
public:
    int heard = 0;
    void Hear() { ++heard; }
};

// The level-up list finds its target's method by name, so the type and "Hear" have to be
// registered before onLevelUp.Add can use them.
STRONDEL_REGISTER(LevelUpListener, "TestLevelUpListener", platform::TypeKind::Component)
    .Method("Hear", &LevelUpListener::Hear);

// A level with an in-game manager whose experience counter needs 10, 15 and 20 at levels 0, 1, 2.
struct InGameManagerTest : ::testing::Test {
    InGameManagerTest() {
        counter.name = "TEST_EXPERIENCE";
        // A straight curve from minValue to maxValue over maxLevel steps: 10 + (20 - 10) * level /
        // 2, which gives 10, 15 and 20.
        counter.valueCurve = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        counter.minValue = 10.0f;
        counter.maxValue = 20.0f;
        counter.maxLevel = 2;
        // The chapter and the chapter set refer to objects owned by the fixture; they get pointers
        // here, so the waves have to outlive their use in the level.
        for (auto& wave : waves) chapter.TheList.emplace_back(&wave);
        chapters.TheList.emplace_back(&chapter);
        params._Chapterset = &chapters;
        xpBars.params = &params;
        chapterBars.params = &params;

        MainManager* main = MainManager::Instance();
        // Replacing the event manager destroys the previous one, so no listener registered on that
        // one can hear this test's events. The main manager owns it; bus is a plain pointer to it.
        main->eventManager = std::make_unique<EventManager>();
        main->eventManager->Initialize();
        bus = main->eventManager.get();
        // Both logs are registered before any Initialize, because the first experience bar already
        // goes out during start-up and would be missed otherwise.
        bus->Register(EventTypes::OnXPBarUpdate, Listener::Of<&BarLog::Heard>(&xpBars));
        bus->Register(EventTypes::OnChapterBarUpdate, Listener::Of<&BarLog::Heard>(&chapterBars));

        igm = &world.MakeWith<InGameManager>("InGameManager");
        igm->ExperienceCounter = &counter;
        // Messages from building the scene are dropped, so tests that count log lines see just
        // their own level's output.
        world.logs().Clear();
    }

    // Start-up comes first because it registers the manager's listeners and leaves the state at
    // WelcomeMenu; LevelStart then turns it to Playing.
    void StartLevel() {
        QoMonoBehaviour::Initialize();
        bus->InvokeEvent(EventTypes::LevelStart, nullptr);
    }
    // The record lives on the stack for this call, which is enough because the event is handled
    // before InvokeEvent returns.
    void Gain(float amount) {
        XPGainArgs gain(amount);
        bus->InvokeEvent(EventTypes::OnXPPickUp, &gain);
    }

    PassiveSkill counter;
    Orbek::Strondel::WaveInfo waves[3];
    Orbek::Strondel::ChapterWaveFormation chapter;
    Orbek::Strondel::ChapterSet chapters;
    GameParameters params;
    SkillContainer skills;
    BarLog xpBars;
    BarLog chapterBars;
    testsupport::TestWorld world;  // after what its objects refer to, so it goes first
    EventManager* bus = nullptr;
    InGameManager* igm = nullptr;
};

}  // namespace

// A level needs more than the threshold, not exactly that much, and what is left over carries on
// to the next level.
TEST_F(InGameManagerTest, TheStrictTestKeepsTheSurplusAndTheBarShowsTheNextLevelsNeed) {
    StartLevel();
    ASSERT_EQ(params.State, GameState::Playing);
    ASSERT_EQ(xpBars.bars.size(), 1u);
    EXPECT_EQ(xpBars.bars[0], (Bar{0.0f, "Level1", GameState::WelcomeMenu})) << "the first bar at start-up";

    Gain(10.0f);
    EXPECT_EQ(counter.Level, 0) << "10 is not more than 10";
    EXPECT_EQ(params.State, GameState::Playing);
    // The bar already divides by the next level's need: at level 0 it shows 10 of 15, although the
    // level-up itself is tested against 10.
    EXPECT_EQ(xpBars.bars.back(), (Bar{10.0f / 15.0f, "Level1", GameState::Playing}));

    // The total of 11 is more than 10, so 10 is taken off and 1 stays. At level 1 the bar then
    // measures against level 2's need of 20.
    Gain(1.0f);
    EXPECT_EQ(counter.Level, 1);
    EXPECT_FLOAT_EQ(igm->currentXP, 1.0f);
    EXPECT_EQ(world.prefs().GetInt("TEST_EXPERIENCE_SkillLevel", -1), 1) << "the player level is stored";
    EXPECT_EQ(xpBars.bars.back(), (Bar{1.0f / 20.0f, "Level2", GameState::LevelUp}))
        << "the state is LevelUp before the bar goes out";
    // One bar from start-up and one for each of the two gains; the level-up adds no extra one.
    EXPECT_EQ(xpBars.bars.size(), 3u);
}

// Follows the surplus through three tests: 50 - 10 leaves 40, then 40.5 - 15 leaves 25.5, then
// 25.5 - 20 leaves 5.5. A large gain is not turned into several levels in one go.
TEST_F(InGameManagerTest, OneLevelPerTestHoweverLargeTheGain) {
    StartLevel();
    Gain(50.0f);
    EXPECT_EQ(counter.Level, 1);
    EXPECT_FLOAT_EQ(igm->currentXP, 40.0f);
    // The level-up left the state at LevelUp, so play is resumed by hand, as it would be before
    // the next pick-up.
    params.SetGameState(GameState::Playing);
    Gain(0.5f);
    EXPECT_EQ(counter.Level, 2);
    EXPECT_FLOAT_EQ(igm->currentXP, 25.5f);
    // A gain of nothing still runs the test, and it passes although the state is LevelUp again
    // from the gain before.
    Gain(0.0f);
    EXPECT_EQ(counter.Level, 3) << "the counter has no upper bound; its value stops at 20";
    EXPECT_FLOAT_EQ(igm->currentXP, 5.5f);
    EXPECT_EQ(xpBars.bars.back().text, "Level4");
}

// Traced: 10 is not more than 10, so nothing is called. 10 + 30 = 40 passes and leaves 30, and the
// empty gain then tests 30 against 15 and passes again, which makes two calls.
TEST_F(InGameManagerTest, EachLevelGainInvokesTheAuthoredLevelUpList) {
    auto& target = world.MakeWith<LevelUpListener>("LevelUpTarget");
    igm->onLevelUp.Add(target, "Hear");
    StartLevel();
    Gain(10.0f);
    EXPECT_EQ(target.heard, 0);
    Gain(30.0f);
    Gain(0.0f);
    EXPECT_EQ(target.heard, 2);
}

TEST_F(InGameManagerTest, ALostOrWonLevelStillCollectsButGainsNoLevelAndSendsNoBar) {
    for (GameState over : {GameState::Fail, GameState::Win}) {
        SCOPED_TRACE(GameParameters::StateName(over));
        // The Fail pass ends with 105 collected, so the experience and the counter are put back
        // before the Win pass uses the same objects.
        counter.Reset();
        igm->currentXP = 0.0f;
        StartLevel();
        params.SetGameState(over);
        // Counted after StartLevel because start-up sends a bar of its own; the gains that follow
        // must not add to it.
        const std::size_t bars = xpBars.bars.size();
        Gain(100.0f);
        Gain(5.0f);
        EXPECT_FLOAT_EQ(igm->currentXP, 105.0f);
        EXPECT_EQ(counter.Level, 0);
        EXPECT_EQ(xpBars.bars.size(), bars);
        EXPECT_EQ(params.State, over);
        // Takes the manager's listeners off before the next pass registers them again.
        bus->InvokeEvent(EventTypes::LevelFinish, nullptr);
    }
}

// The 500 in the foreign record is not read as experience, but the event still triggers the level
// test: the 11 set by hand is more than 10, so one level is gained and 1 remains.
TEST_F(InGameManagerTest, AnotherRecordOnTheExperienceEventAddsNothingButStillTests) {
    StartLevel();
    igm->currentXP = 11.0f;
    IntArgs notExperience(500);
    bus->InvokeEvent(EventTypes::OnXPPickUp, &notExperience);
    EXPECT_EQ(counter.Level, 1);
    EXPECT_FLOAT_EQ(igm->currentXP, 1.0f);
}

TEST_F(InGameManagerTest, TheExperienceEventIsTheAuthoredOne) {
    // Has to be set before StartLevel, since the manager registers on whatever event this field
    // holds at start-up.
    igm->XPGainEvent = EventTypes::Shoot;
    StartLevel();
    // Gain raises OnXPPickUp, which the manager no longer listens to here. The same amount on
    // Shoot then does raise the level.
    Gain(20.0f);
    EXPECT_EQ(counter.Level, 0);
    XPGainArgs gain(20.0f);
    bus->InvokeEvent(EventTypes::Shoot, &gain);
    EXPECT_EQ(counter.Level, 1);
}

// The chapter number is the stored level plus one, so 4 reads as Chapter 5 even though the set
// holds a single chapter. The fixture's chapter has three waves, and the percent starts at 0.
TEST_F(InGameManagerTest, TheFirstChapterBarComesATenthOfASecondAfterStartUp) {
    struct Case {
        int storedLevel;
        const char* caption;
    };
    for (const Case& c : {Case{0, "Chapter 1 Wave3"}, Case{4, "Chapter 5 Wave3"}}) {
        world.prefs().SetInt("Level", c.storedLevel);
        chapterBars.bars.clear();
        StartLevel();
        // 0.08 s is still short of the tenth of a second; the next 0.05 s makes 0.13 s and passes
        // it.
        world.Advance(0.08);
        EXPECT_TRUE(chapterBars.bars.empty());
        world.Advance(0.05);
        ASSERT_EQ(chapterBars.bars.size(), 1u);
        EXPECT_EQ(chapterBars.bars[0].text, c.caption);
        EXPECT_EQ(chapterBars.bars[0].percent, 0.0f);
        ASSERT_TRUE(igm->pargs);
        bus->InvokeEvent(EventTypes::LevelFinish, nullptr);
    }
}

TEST_F(InGameManagerTest, StartUpResetsTheLevelsState) {
    // Left over from an earlier level: a stored player level, a dead body, an owned skill, a
    // changed game state and kills; a property whose stored level must be loaded.
    counter.Level = 4;
    // Saving puts the 4 into the preferences too, so the test can tell a reset that is also stored
    // from one that changes just the object in memory.
    counter.Save();
    IncrementingProperty speed;
    speed.name = "TEST_SPEED";
    speed.maxLevel = 10;
    world.prefs().SetInt("TEST_SPEED_SkillLevel", 6);
    // Unlike the experience counter, a property in this list keeps its progress: its level is read
    // from the preferences as 6 and not set back to 0.
    igm->Incrementing.emplace_back(&speed);
    PassiveSkill owned;
    owned.name = "TEST_OWNED";
    skills.PassiveSkills.emplace_back(&owned);
    platform::SceneObject& body = world.Make("Body");
    body.SetTag("DeathBody");
    params.SetGameState(GameState::Fail);
    params.STORE_EnemyKills = 12;
    platform::Application::SetKeepScreenAwake(false);

    // LevelStart is left out on purpose of the check below: the state must be seen at WelcomeMenu,
    // before play begins.
    QoMonoBehaviour::Initialize();
    EXPECT_EQ(MainManager::Instance()->IGM.Get(), igm);
    EXPECT_FALSE(body.activeSelf());
    EXPECT_EQ(counter.Level, 0);
    EXPECT_EQ(world.prefs().GetInt("TEST_EXPERIENCE_SkillLevel", -1), 0);
    EXPECT_EQ(speed.Level, 6);
    EXPECT_TRUE(skills.PassiveSkills.empty());
    EXPECT_EQ(params.State, GameState::WelcomeMenu);
    EXPECT_EQ(params.STORE_EnemyKills, 0);
    EXPECT_TRUE(platform::Application::keepScreenAwake());
    ASSERT_EQ(xpBars.bars.size(), 1u);
    EXPECT_EQ(xpBars.bars[0].text, "Level1");
}

TEST_F(InGameManagerTest, LevelStartSetsPlayingAndASecondOneOnlyLogs) {
    StartLevel();
    EXPECT_EQ(params.State, GameState::Playing);
    // The state is already Playing, so setting it again changes nothing and leaves a log line
    // instead.
    bus->InvokeEvent(EventTypes::LevelStart, nullptr);
    EXPECT_TRUE(world.logs().Contains("SameStateCall on SetGameState (Playing)"));
}

TEST_F(InGameManagerTest, TurretModeFollowsItsTwoEventsAndAWrongRecordIsLoggedAndIgnored) {
    StartLevel();
    BoolArgs on(true);
    bus->InvokeEvent(EventTypes::TurretModeActivated, &on);
    EXPECT_TRUE(igm->TurretActive);
    // Even on the deactivating event a record that is not a BoolArgs leaves the flag as it was;
    // the flag drops once a BoolArgs with false arrives.
    IntArgs wrong(0);
    bus->InvokeEvent(EventTypes::TurretModeDeactivated, &wrong);
    EXPECT_TRUE(igm->TurretActive);
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "InGameManager.TM"));
    BoolArgs off(false);
    bus->InvokeEvent(EventTypes::TurretModeDeactivated, &off);
    EXPECT_FALSE(igm->TurretActive);
}

// One fighter and one landing point would make a valid landing, so the fighter staying on the
// train can be explained by the missing LevelSuccess listener alone.
TEST_F(InGameManagerTest, TheLevelsEndRemovesEveryListenerItRegistered) {
    platform::SceneObject& train = world.Make("Train");
    igm->RescuedPeople.emplace_back(&world.Make("Fighter", &train));
    igm->DumpPeople.emplace_back(&world.Make("Dump"));
    StartLevel();
    // LevelFinish goes out before LevelSuccess, the reverse of a normal win, to show that a
    // success arriving after the end reaches nobody.
    bus->InvokeEvent(EventTypes::LevelFinish, nullptr);
    bus->InvokeEvent(EventTypes::LevelSuccess, nullptr);
    EXPECT_EQ(igm->RescuedPeople[0]->transform().parent(), &train.transform()) << "no landing after the level's end";
    const std::size_t bars = xpBars.bars.size();
    Gain(50.0f);
    BoolArgs on(true);
    bus->InvokeEvent(EventTypes::TurretModeActivated, &on);
    EXPECT_EQ(counter.Level, 0);
    EXPECT_FLOAT_EQ(igm->currentXP, 0.0f);
    EXPECT_FALSE(igm->TurretActive);
    EXPECT_EQ(xpBars.bars.size(), bars);
}

TEST_F(InGameManagerTest, TheBossTimeComesFromTheWaveExecutor) {
    auto& executor = world.MakeWith<WaveExecutor>("Waves");
    igm->waveExecutor = &executor;
    platform::SceneObject& boss = world.Make("Boss");
    // The flag is set by hand because no wave runs here; BossSpawned hands back the executor's
    // flag as its answer, true first and false after it is cleared.
    executor.bossSpawned = true;
    EXPECT_TRUE(igm->BossSpawned(&boss));
    EXPECT_TRUE(igm->BossTime);
    EXPECT_EQ(igm->Boss.Get(), &boss);
    executor.bossSpawned = false;
    EXPECT_FALSE(igm->BossSpawned(&boss));
}

// With minimum and maximum at 0 the next level's need is 0, and a percent cannot be divided out of
// it. The bar is still sent, at 0, and the warning is logged once even though at least two bars go
// out.
TEST_F(InGameManagerTest, ACounterWithNoValueOneLevelUpShowsAnEmptyBarWithOneWarning) {
    counter.minValue = 0.0f;
    counter.maxValue = 0.0f;
    StartLevel();
    igm->checkLevelUp();
    ASSERT_GE(xpBars.bars.size(), 2u);
    for (const Bar& bar : xpBars.bars) EXPECT_EQ(bar.percent, 0.0f);
    EXPECT_EQ(world.logs().Count("the experience bar stays empty"), 1u);
}

// Experience is still added up without a counter, but there is no need to measure it against, so
// no bar is sent and the log says so a single time.
TEST_F(InGameManagerTest, WithoutACounterNoLevelIsGainedAndNoBarSent) {
    igm->ExperienceCounter = nullptr;
    StartLevel();
    Gain(100.0f);
    EXPECT_TRUE(xpBars.bars.empty());
    EXPECT_FLOAT_EQ(igm->currentXP, 100.0f);
    EXPECT_EQ(world.logs().Count("no ExperienceCounter is set"), 1u);
}

TEST_F(InGameManagerTest, ARandomPositionIsOneOfTheAuthoredOnesOrNone) {
    // With no positions authored the answer is null, so callers have to check for it.
    EXPECT_EQ(igm->GetRandomPos(), nullptr);
    std::vector<platform::Transform*> poses;
    for (int i = 0; i < 3; ++i) {
        poses.push_back(&world.Make("Pose" + std::to_string(i)).transform());
        igm->RandomPoses.emplace_back(poses.back());
    }
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 300; ++i) {
        platform::Transform* pose = igm->GetRandomPos();
        const auto at = std::find(poses.begin(), poses.end(), pose);
        ASSERT_NE(at, poses.end());
        ++seen[static_cast<std::size_t>(at - poses.begin())];
    }
    // An even choice gives about 100 hits for each of the three. The limit of 50 is some six
    // standard deviations lower, so chance alone will practically not fail the test.
    for (int count : seen) EXPECT_GT(count, 50);
}

// Fighters and landing points are paired by index. With three fighters and two points, the first
// two land and the third stays a child of the train, and the mismatch is logged as an error.
TEST_F(InGameManagerTest, AWonLevelMovesTheRescuedFightersOffTheTrainToTheirPointsIn026Seconds) {
    platform::SceneObject& train = world.Make("Train");
    train.transform().SetPosition({0.0f, 1.0f, 0.0f});
    for (int i = 0; i < 3; ++i) {
        igm->RescuedPeople.emplace_back(&world.Make("Fighter" + std::to_string(i), &train));
    }
    // The first fighter's state machine is on it, the second's on its model.
    platform::Animator& onFighter = *igm->RescuedPeople[0]->AddComponent<platform::Animator>();
    // This animator sits on a child object, so the clap reaches it only if the search goes below
    // the fighter itself.
    platform::Animator& onModel = *world.Make("Model", igm->RescuedPeople[1].Get()).AddComponent<platform::Animator>();
    const std::vector<glm::vec3> points = {{5.0f, 0.0f, 0.0f}, {-5.0f, 0.0f, 2.0f}};
    for (const glm::vec3& p : points) {
        platform::SceneObject& dump = world.Make("Dump");
        dump.transform().SetPosition(p);
        igm->DumpPeople.emplace_back(&dump);
    }
    StartLevel();
    bus->InvokeEvent(EventTypes::LevelSuccess, nullptr);
    // The fighters leave the train at the event itself, before any movement, while the third keeps
    // its parent.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(igm->RescuedPeople[i]->transform().parent(), nullptr);
    EXPECT_EQ(igm->RescuedPeople[2]->transform().parent(), &train.transform()) << "no landing point for it";
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "3 rescued fighters and 2 landing points"));
    EXPECT_TRUE(onFighter.GetBool("Clap")) << "each landing fighter claps";
    EXPECT_TRUE(onModel.GetBool("Clap"));
    // Linear motion would be at 5 * 0.15 / 0.26, about 2.9; out-quad gives 1 - (1 - 0.577)^2,
    // about 0.82 of the way, or 4.1. The x value must lie between 2.9 and 5.
    world.Step(9);  // 0.15 s: on the way, ahead of the linear midpoint (out-quad)
    const glm::vec3 halfway = igm->RescuedPeople[0]->transform().position();
    EXPECT_GT(halfway.x, 5.0f * 0.15f / 0.26f);
    EXPECT_LT(halfway.x, 5.0f);
    world.Step(7);  // 0.2667 s
    for (int i = 0; i < 2; ++i) {
        const glm::vec3 at = igm->RescuedPeople[static_cast<std::size_t>(i)]->transform().position();
        EXPECT_FLOAT_EQ(at.x, points[static_cast<std::size_t>(i)].x);
        EXPECT_FLOAT_EQ(at.z, points[static_cast<std::size_t>(i)].z);
    }
    // The third fighter still stands at the train's height of 1, while both landing points are at
    // 0.
    EXPECT_FLOAT_EQ(igm->RescuedPeople[2]->transform().position().y, 1.0f);
}

TEST_F(InGameManagerTest, AsManyLandingPointsAsRescuedFightersLandsThemAllWithoutAnError) {
    platform::SceneObject& train = world.Make("Train");
    for (int i = 0; i < 2; ++i) {
        igm->RescuedPeople.emplace_back(&world.Make("Fighter" + std::to_string(i), &train));
        igm->DumpPeople.emplace_back(&world.Make("Dump" + std::to_string(i)));
    }
    StartLevel();
    bus->InvokeEvent(EventTypes::LevelSuccess, nullptr);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(igm->RescuedPeople[static_cast<std::size_t>(i)]->transform().parent(), nullptr);
    EXPECT_FALSE(world.logs().Contains(platform::LogLevel::Error, "landing points"));
}

TEST_F(InGameManagerTest, HapticsAreSwitchedOnForTheLevelAndOffOnceItsOutcomeIsKnown) {
    for (EventTypes outcome : {EventTypes::LevelFail, EventTypes::LevelSuccess}) {
        // Switched off first, so that the true below can come from the level's start alone.
        platform::Haptics::SetEnabled(false);
        StartLevel();
        EXPECT_TRUE(platform::Haptics::IsEnabled());
        bus->InvokeEvent(outcome, nullptr);
        EXPECT_FALSE(platform::Haptics::IsEnabled());
        bus->InvokeEvent(EventTypes::LevelFinish, nullptr);
    }
}

namespace {

// Tests the bar component without an in-game manager; the events it would receive are raised by
// the tests themselves.
struct BarUpdaterTest : ::testing::Test {
    BarUpdaterTest() {
        MainManager* main = MainManager::Instance();
        main->eventManager = std::make_unique<EventManager>();
        main->eventManager->Initialize();
        bus = main->eventManager.get();
        bar = &world.MakeWith<BarUpdater>("XPBar");
        // Chosen before Initialize, which is when the component registers for the event named
        // here.
        bar->Listen = EventTypes::OnXPBarUpdate;
    }
    testsupport::TestWorld world;
    EventManager* bus = nullptr;
    BarUpdater* bar = nullptr;
};

}  // namespace

TEST_F(BarUpdaterTest, ShowsItsEventsRecordsAndIgnoresOthers) {
    QoMonoBehaviour::Initialize();
    EXPECT_EQ(bar->Caption(), "Level 1");
    EXPECT_EQ(bar->Fill(), 0.0f);
    ProgressUpdateArgs progress;
    progress.percent = 0.4f;
    progress.Text = "Level3";
    bus->InvokeEvent(EventTypes::OnXPBarUpdate, &progress);
    EXPECT_EQ(bar->Caption(), "Level3");
    EXPECT_EQ(bar->Fill(), 0.4f);
    // Three things that must leave the caption alone: a record of another type, no record at all,
    // and a proper record on an event the bar does not listen to.
    IntArgs other(7);
    bus->InvokeEvent(EventTypes::OnXPBarUpdate, &other);
    bus->InvokeEvent(EventTypes::OnXPBarUpdate, nullptr);
    progress.Text = "Chapter";
    bus->InvokeEvent(EventTypes::OnChapterBarUpdate, &progress);
    EXPECT_EQ(bar->Caption(), "Level3");
}

// The caption goes to the authored label and the percent to the authored image's fill.
TEST_F(BarUpdaterTest, ShowsTheCaptionOnItsLabelAndThePercentOnItsImage) {
    platform::UiText& label = world.MakeWith<platform::UiText>("Caption");
    platform::UiImage& image = world.MakeWith<platform::UiImage>("Fill");
    // Label and image are assigned before Initialize, so the start-up caption and the empty fill
    // reach them as well.
    bar->ProgressText = &label;
    bar->ProgressImage = &image;
    QoMonoBehaviour::Initialize();
    EXPECT_EQ(label.text, "Level 1");
    EXPECT_EQ(image.fillAmount, 0.0f);
    ProgressUpdateArgs progress;
    progress.percent = 0.25f;
    progress.Text = "Level 2";
    bus->InvokeEvent(EventTypes::OnXPBarUpdate, &progress);
    EXPECT_EQ(label.text, "Level 2");
    EXPECT_EQ(image.fillAmount, 0.25f);
    EXPECT_TRUE(platform::TypeRegistry::Find("BarUpdater")->FindField("ProgressText"));
    EXPECT_TRUE(platform::TypeRegistry::Find("BarUpdater")->FindField("ProgressImage"));
}

TEST_F(BarUpdaterTest, ClearsAtEachLevelLoadUnlessToldNotToAndStopsAtTheLevelsEnd) {
    bar->startText = "Start";
    QoMonoBehaviour::Initialize();
    ProgressUpdateArgs progress;
    progress.percent = 0.9f;
    progress.Text = "Full";
    bus->InvokeEvent(EventTypes::OnXPBarUpdate, &progress);
    bus->InvokeEvent(EventTypes::LevelFinish, nullptr);
    // The caption stays "Full" because the bar no longer listens. The record keeps this text and
    // is sent again at the end of the test.
    progress.Text = "After";
    bus->InvokeEvent(EventTypes::OnXPBarUpdate, &progress);
    EXPECT_EQ(bar->Caption(), "Full") << "the level's end removed its listener";

    // With clearing off, a new level load leaves the last caption standing; switching it back on
    // restores startText and a fill of 0.
    bar->ClearOnstart = false;
    QoMonoBehaviour::Initialize();
    EXPECT_EQ(bar->Caption(), "Full");
    bar->ClearOnstart = true;
    QoMonoBehaviour::Initialize();
    EXPECT_EQ(bar->Caption(), "Start");
    EXPECT_EQ(bar->Fill(), 0.0f);
    // "After" arrives this time because Initialize registered the bar again, whatever the earlier
    // level's end had removed.
    bus->InvokeEvent(EventTypes::OnXPBarUpdate, &progress);
    EXPECT_EQ(bar->Caption(), "After");
}

TEST_F(InGameManagerTest, TheCoinButtonEarnsAThousandOfTheFirstCurrencyCountedUp) {
    EarnLog log;
    bus->Register(EventTypes::CurrencyEarned, Listener::Of<&EarnLog::Heard>(&log));
    igm->give1000();
    // Currency id 0, an amount of 1000, and the flag that asks for the amount to be counted up.
    EXPECT_EQ(log.earned, (std::vector<std::tuple<int, int, bool>>{{0, 1000, true}}));
    // The log is a local object while the bus lives on in the main manager, so its listener must
    // be removed before the log goes out of scope.
    bus->Unregister(EventTypes::CurrencyEarned, Listener::Of<&EarnLog::Heard>(&log));
}
