/*
 * Plays wave announcements through the event bus and checks which caption is on screen and when.
 * The fixture wires a WaveWarning to a fresh EventManager, a panel and two captions; a test picks
 * chapter.Index, raises NewWaveAlert and lets frames pass. Announce samples panel and caption
 * frame by frame and keeps the changes, which ExpectSequence compares with a timed list. The
 * overlap test raises its two events itself, because Announce follows a single announcement to its
 * end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/ui/UiText.h"
#include "play/ChapterSet.h"
#include "play/ChapterWaveFormation.h"
#include "play/GameParameters.h"
#include "play/WaveInfo.h"
#include "play/WaveWarning.h"
#include "play/WaveWarningArgs.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Game::QoMonoBehaviour;

namespace {

// A caption as it stood for a stretch of frames: what it read, whether the panel showed, and
// from when (seconds after the announcement, rounded to a frame).
struct Shown {
    std::string caption;
    bool panel;
    double from;
};

struct WaveWarningTest : ::testing::Test {
    WaveWarningTest() {
        for (auto& wave : waves) chapter.TheList.emplace_back(&wave);
        chapters.TheList.emplace_back(&chapter);
        params._Chapterset = &chapters;
        MainManager* main = MainManager::Instance();
        // A new manager per test means that listeners registered on an earlier one hear nothing
        // from this bus.
        main->eventManager = std::make_unique<EventManager>();
        main->eventManager->Initialize();
        bus = main->eventManager.get();

        platform::SceneObject& panel = world.Make("Pannel");
        warning = world.Make("WarningText", &panel).AddComponent<platform::UiText>().Get();
        boss = world.Make("BossText", &panel).AddComponent<platform::UiText>().Get();
        // Starts non-empty, so the check in Announce shows that the countdown really cleared it.
        boss->text = "left over";
        ww = &world.MakeWith<WaveWarning>("WaveWarning");
        ww->Pannel = &panel;
        ww->WarningText = warning;
        ww->BossText = boss;
        QoMonoBehaviour::Initialize();
    }

    // Announces and records the captions for `seconds`.
    std::vector<Shown> Announce(Orbek::Managers::Events::EventArgs* args, double seconds = 7.0) {
        bus->InvokeEvent(EventTypes::NewWaveAlert, args);
        std::vector<Shown> seen;
        // Both ends are sampled: 7 seconds give 420 frames and 421 samples. Sample 0 is taken
        // before the first step and shows what the event call did by itself.
        const int frames = static_cast<int>(seconds * 60.0);
        for (int f = 0; f <= frames; ++f) {
            const bool shown = ww->Pannel->activeSelf();
            const std::string caption = warning->text;
            if (seen.empty() || seen.back().caption != caption || seen.back().panel != shown) {
                seen.push_back({caption, shown, f / 60.0});
            }
            world.Step();
        }
        EXPECT_EQ(boss->text, "") << "the countdown empties the second caption";
        return seen;
    }

    // The chapter data is declared before world and therefore destroyed after it; the lists are
    // filled with the addresses of these members.
    Orbek::Strondel::WaveInfo waves[3];
    Orbek::Strondel::ChapterWaveFormation chapter;
    Orbek::Strondel::ChapterSet chapters;
    GameParameters params;
    testsupport::TestWorld world;
    EventManager* bus = nullptr;
    platform::UiText* warning = nullptr;
    platform::UiText* boss = nullptr;
    WaveWarning* ww = nullptr;
};

void ExpectSequence(const std::vector<Shown>& seen, const std::vector<Shown>& want) {
    // Leaves this helper when the lengths differ, because the loop indexes seen by the length of
    // want.
    ASSERT_EQ(seen.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(seen[i].caption, want[i].caption);
        EXPECT_EQ(seen[i].panel, want[i].panel);
        EXPECT_NEAR(seen[i].from, want[i].from, 2.5 / 60.0);
    }
}

}  // namespace

TEST_F(WaveWarningTest, ThePanelIsHiddenWhenTheLevelLoads) { EXPECT_FALSE(ww->Pannel->activeSelf()); }

// Index counts from 0, so 1 reads as wave 2. The caption still says "1" when the panel hides, so
// the last two entries differ in the panel flag and not in the text.
TEST_F(WaveWarningTest, AfterWaveTwoTheCompleteCaptionThenThreeTwoOneThenHiddenInFiveSeconds) {
    chapter.Index = 1;
    ExpectSequence(
        Announce(nullptr),
        {{"Wave 2 Complete!!", true, 0.0}, {"3", true, 2.0}, {"2", true, 3.0}, {"1", true, 4.0}, {"1", false, 5.0}});
}

// Three alerts with the same text are no change to the recorder, so they merge into one entry from
// 2 to 5 seconds.
TEST_F(WaveWarningTest, ABossAnnouncementShowsTheBossAlertThreeTimes) {
    chapter.Index = 0;
    WaveWarningArgs args(true);
    ExpectSequence(Announce(&args),
                   {{"Wave 1 Complete!!", true, 0.0}, {"!!BOSS ALERT!!", true, 2.0}, {"!!BOSS ALERT!!", false, 5.0}});
}

// Index -1 has no finished wave to name: the stale text goes at once, and the panel hides at 3
// seconds instead of 5.
TEST_F(WaveWarningTest, BeforeTheFirstWaveTheCaptionStaysEmptyForThreeSteps) {
    chapter.Index = -1;
    warning->text = "stale";
    ExpectSequence(Announce(nullptr, 4.0), {{"", true, 0.0}, {"", false, 3.0}});
}

TEST_F(WaveWarningTest, AnAnnouncementWithoutArgumentAfterABossOneCountsInNumbersAgain) {
    chapter.Index = 0;
    WaveWarningArgs args(true);
    // The default 7 seconds outlast the 5 second sequence, so the next announcement starts with
    // none running.
    Announce(&args);
    chapter.Index = 1;
    ExpectSequence(
        Announce(nullptr),
        {{"Wave 2 Complete!!", true, 0.0}, {"3", true, 2.0}, {"2", true, 3.0}, {"1", true, 4.0}, {"1", false, 5.0}});
}

TEST_F(WaveWarningTest, ASecondAnnouncementDuringASequenceRunsASecondSequenceAndBothEnd) {
    chapter.Index = 1;
    bus->InvokeEvent(EventTypes::NewWaveAlert, nullptr);  // steps at 2, 3, 4; hides at 5
    world.Advance(1.5);
    bus->InvokeEvent(EventTypes::NewWaveAlert, nullptr);  // steps at 3.5, 4.5, 5.5; hides at 6.5
    // Both sequences write the same caption and the latest write wins: "2" from the first at 3 s,
    // then "3" from the second at 3.5 s.
    world.Advance(1.7);                                   // 3.2 s
    EXPECT_EQ(warning->text, "2") << "the first sequence goes on";
    world.Advance(0.5);  // 3.7 s
    EXPECT_EQ(warning->text, "3") << "the second one counts too";
    world.Advance(1.5);  // 5.2 s
    EXPECT_FALSE(ww->Pannel->activeSelf()) << "the first one has ended";
    // The second sequence's step at 5.5 s has shown the panel again after the first hid it at 5 s.
    world.Advance(0.5);  // 5.7 s
    EXPECT_TRUE(ww->Pannel->activeSelf());
    EXPECT_EQ(warning->text, "1");
    world.Advance(1.0);  // 6.7 s
    EXPECT_FALSE(ww->Pannel->activeSelf());
}
