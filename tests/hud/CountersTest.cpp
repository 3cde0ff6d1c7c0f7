/*
 * Checks the HUD parts that turn game values into labels and bars: whole numbers, the kill counter
 * with its payout, the chapter title, two kinds of fill bar and the frame rate. The tests wire a
 * component to labels or images in a test world, trigger it and read back what it wrote. For the
 * kill counter the trigger is a change of game state: the counter then writes its texts and raises
 * the earned currency on the bus, where a wallet notes the amounts. The limits get as much
 * attention as the usual values, above all results beyond the int range and maxima that are not
 * positive.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/boot/MainManager.h"
#include "framework/events/CurrencyArgs.h"
#include "framework/events/EventManager.h"
#include "hud/EnemyKills.h"
#include "hud/FPSText.h"
#include "hud/FillImageFillPanel.h"
#include "hud/LevelWriter.h"
#include "hud/NumberText.h"
#include "hud/SpriteTypeFillPanel.h"
#include "platform/loop/Time.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "play/ChapterSet.h"
#include "play/ChapterWaveFormation.h"
#include "play/GameParameters.h"
#include "services/SettingsManager.h"
#include "skills/IncrementingProperty.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::CurrencyArgs;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::Listener;
using namespace Orbek::Strondel;

namespace {

// Listens for earned currency and keeps the amounts in raise order, so separate payouts stay
// apart. The currency id and the flag are checked on arrival because they are not stored.
struct Wallet {
    std::vector<int> earned;
    void Hear(EventArgs* args) {
        if (auto* c = dynamic_cast<CurrencyArgs*>(args)) {
            EXPECT_EQ(c->currencyId, 0);
            EXPECT_TRUE(c->addIncrementally);
            earned.push_back(c->changeAmount);
        }
    }
};

// The counter with what it reads and writes: the kills in `params`, the boss value in `chapter`,
// the factor in `income` and two labels.
struct KillsWorld {
    testsupport::TestWorld world;
    GameParameters params;
    ChapterWaveFormation chapter;
    ChapterSet chapters;
    IncrementingProperty income;
    Wallet wallet;
    EnemyKills* kills = nullptr;
    platform::UiText* killText = nullptr;
    platform::UiText* savesText = nullptr;

    explicit KillsWorld(float factor = 1.0f) {
        chapters.Add(&chapter);
        params._Chapterset = &chapters;
        // Equal minimum and maximum make the income factor constant.
        income.minValue = income.maxValue = factor;
        MainManager* main = MainManager::Instance();
        // The bus must be in place before the wallet and the counter register on it.
        main->eventManager = std::make_unique<Orbek::Managers::Events::EventManager>();
        main->eventManager->Initialize();
        main->eventManager->Register(EventTypes::CurrencyEarned, Listener::Of<&Wallet::Hear>(&wallet));
        killText = &world.MakeWith<platform::UiText>("Kills");
        savesText = &world.MakeWith<platform::UiText>("Saves");
        kills = &world.MakeWith<EnemyKills>("Counter");
        kills->KillText = killText;
        kills->SavesText = savesText;
        kills->Income = &income;
        // Called by hand as the start of a level, once the labels and the income are set; this is
        // where the counter registers.
        kills->OnSceneLoadComplete();
    }
};

}  // namespace

// Rounding to even would turn 12.5 into 12 and -2.5 into -2, so those two rows pin the rule.
// Values beyond int stop at its limits, and NaN becomes 0.
TEST(NumberText, TheWholeNumberFormatRoundsHalvesAwayFromZeroAndSaturates) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{12.4, "12"},        {12.5, "13"},          {12.6, "13"},         {0.0, "0"},
                          {7.5, "8"},          {-2.5, "-3"},          {1e12, "2147483647"}, {-1e12, "-2147483648"},
                          {std::nan(""), "0"}, {1234567.0, "1234567"}};
    // One string serves all the rows, so Whole has to replace the old text: the "0" for NaN
    // follows an eleven-character number.
    std::string text;
    for (const Case& c : cases) {
        NumberText::Whole(c.value, text);
        EXPECT_EQ(text, c.text) << c.value;
    }
}

// 15 kills at factor 1 and half a unit each give 7.5. The label rounds that to 8, and the payout
// rounds it up to 8.
TEST(EnemyKills, FifteenKillsAtIncomeOneShowEightAndPayEightEachTimePlayingReturns) {
    KillsWorld w;
    // The count is set before the state, because the change to Playing is what makes the counter
    // read it.
    w.params.STORE_EnemyKills = 15;
    w.params.SetGameState(GameState::Playing);
    EXPECT_EQ(w.killText->text, "15");
    EXPECT_EQ(w.savesText->text, "8") << "7.5 shown in the format \"0\"";
    EXPECT_EQ(w.wallet.earned, (std::vector<int>{8}));

    // Any other state neither updates nor pays.
    w.params.STORE_EnemyKills = 20;
    w.params.SetGameState(GameState::LevelUp);
    EXPECT_EQ(w.killText->text, "15");
    EXPECT_EQ(w.wallet.earned.size(), 1u);

    // Back to Playing: every kill so far is paid again (kept as designed).
    w.params.SetGameState(GameState::Playing);
    EXPECT_EQ(w.killText->text, "20");
    // The second payout of 10 is half of all 20 kills; the five new ones alone would have given 3.
    EXPECT_EQ(w.wallet.earned, (std::vector<int>{8, 10}));
}

TEST(EnemyKills, TheBossPartAndHugeFactorsStayWithinTheIntRange) {
    {
        // The braces end this world before the next one is built, since both set up the same main
        // manager instance.
        KillsWorld w(2.0f);
        w.kills->alsoBoss = true;
        w.chapter.BossValue = 50;
        w.params.STORE_EnemyKills = 3;
        w.params.SetGameState(GameState::Playing);
        // ⌈2 × 3⌉ × 0.5 = 3 shown, ⌈3⌉ = 3 paid; the boss part ⌈2 × 50⌉ = 100 on top.
        EXPECT_EQ(w.savesText->text, "103");
        // Kills and boss are paid in two raises, while the label shows their sum.
        EXPECT_EQ(w.wallet.earned, (std::vector<int>{3, 100}));
    }
    // 2147483647 kills at this factor come to about 1e18 after halving, far above what an int can
    // hold.
    KillsWorld huge(1e9f);
    huge.params.STORE_EnemyKills = std::numeric_limits<int>::max();
    huge.params.SetGameState(GameState::Playing);
    // alsoBoss is not switched on here, so a single payout is expected.
    ASSERT_EQ(huge.wallet.earned.size(), 1u);
    EXPECT_EQ(huge.wallet.earned[0], std::numeric_limits<int>::max()) << "saturates instead of wrapping negative";
}

// The constructor has already started the level once. If the call below registered the counter
// again, the wallet would hold {1, 1} instead of {1}.
TEST(EnemyKills, RegistersOnceAndADisabledCounterStopsListening) {
    KillsWorld w;
    w.kills->OnSceneLoadComplete();  // a second level start adds no second payout
    w.params.STORE_EnemyKills = 2;
    w.params.SetGameState(GameState::Playing);
    EXPECT_EQ(w.wallet.earned, (std::vector<int>{1}));
    w.kills->SetEnabled(false);
    EXPECT_FALSE(w.kills->registered);
    // Leaves Playing first, so that the next line is a change of state again and would pay if the
    // counter were still listening.
    w.params.SetGameState(GameState::Pause);
    w.params.SetGameState(GameState::Playing);
    EXPECT_EQ(w.wallet.earned.size(), 1u);
}

// The title is the stored number plus one, with an absent value counting as 0. The largest int
// stays as it is, because adding one would overflow.
TEST(LevelWriter, ShowsTheChapterAfterTheLevelsWon) {
    struct Case {
        int stored;  // -1: absent
        const char* text;
    };
    const Case cases[] = {{-1, "Chapter 1"}, {0, "Chapter 1"}, {4, "Chapter 5"}, {2147483647, "Chapter 2147483647"}};
    for (const Case& c : cases) {
        // A new world for each row keeps the stored level of one row out of the next.
        testsupport::TestWorld world;
        if (c.stored >= 0) world.prefs().SetInt("LEVEL_", c.stored);
        auto& label = world.MakeWith<platform::UiText>("Title");
        auto& writer = world.MakeWith<LevelWriter>("Writer");
        writer.Level = &label;
        // The label is assigned only after the writer was made, so the writer is switched off and
        // on to write with Level set.
        writer.SetEnabled(false);
        writer.SetEnabled(true);
        EXPECT_EQ(label.text, c.text) << c.stored;
    }
}

// The width runs in a straight line between the limits: 20 + (220 - 20) * 5 / 10 = 120. Values are
// clamped first, so 15 counts as 10 and -3 as 0.
TEST(SpriteTypeFillPanel, TheBarWidthGrowsFromMinToMaxAndClampsOutside) {
    testsupport::TestWorld world;
    platform::SceneObject& bar = world.Make("Bar");
    bar.AddComponent<platform::UiRect>();
    auto image = bar.AddComponent<platform::UiImage>();
    auto& panel = world.MakeWith<SpriteTypeFillPanel>("Panel");
    panel.fillImage = image;
    panel.minWidth = 20.0f;
    panel.maxWidth = 220.0f;
    panel.maxValue = 10.0f;
    // Called once the limits are set and before the first fill. The change of maxValue further
    // down takes effect without another call.
    panel.CalculateValues();
    struct Case {
        float value;
        float width;
    };
    const Case cases[] = {{5.0f, 120.0f}, {15.0f, 220.0f}, {-3.0f, 20.0f}, {0.0f, 20.0f}, {10.0f, 220.0f}};
    platform::UiRect& rect = *bar.GetComponent<platform::UiRect>();
    // 999 is no valid result, so a fill that left the width alone would show; 30 is the height
    // that has to survive.
    rect.sizeDelta = {999.0f, 30.0f};
    for (const Case& c : cases) {
        panel.SetFill(c.value);
        EXPECT_FLOAT_EQ(rect.width(), c.width) << c.value;
        EXPECT_FLOAT_EQ(rect.height(), 30.0f) << "the other side is kept";
    }
    // The same two limits now apply to the height, although they are named for the width.
    panel.fillDirection = FillDirection::Vertical;
    panel.SetFill(5.0f);
    EXPECT_FLOAT_EQ(rect.height(), 120.0f);

    // A bar with no usable maximum shows its minimum and says so once.
    panel.maxValue = 0.0f;
    panel.SetFill(5.0f);
    panel.SetFill(7.0f);
    EXPECT_FLOAT_EQ(rect.height(), 20.0f);
    EXPECT_EQ(world.logs().Count("is not above 0"), 1u);
}

// 1 of 4 fills a quarter. With a maximum of -1 the plain quotient would be -1, and the image must
// show 0 instead.
TEST(FillImageFillPanel, FillsByTheValueOverTheMaximum) {
    testsupport::TestWorld world;
    auto& image = world.MakeWith<platform::UiImage>("Fill");
    auto& panel = world.MakeWith<FillImageFillPanel>("Panel");
    panel.fillImage = &image;
    panel.maxValue = 4.0f;
    panel.SetFill(1.0f);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.25f);
    panel.maxValue = -1.0f;
    panel.SetFill(1.0f);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.0f);
}

TEST(FPSText, ShowsTheSmoothedRateAndStaysFiniteWhilePaused) {
    testsupport::TestWorld world;
    Orbek::Managers::SettingsManager settings;
    settings.showFrameRate = true;
    MainManager::Instance()->settingsManager = &settings;
    auto& label = world.MakeWith<platform::UiText>("Fps");
    auto& fps = world.MakeWith<FPSText>("Counter");
    fps.fpsText = &label;
    // Enough frames for the smoothed frame time to settle close to 1/60 s.
    world.Step(200);
    // The smoothed time approaches 1/60 s from below, so the ceiling of its inverse reads 61.
    EXPECT_EQ(label.text, "61");
    platform::Time::SetTimeScale(0.0f);
    // With time stopped the scaled frame time is 0 and the smoothed one shrinks frame by frame.
    // Its inverse grows past the int range, so the label ends at the largest int and not at
    // infinity.
    world.Step(2000);
    EXPECT_EQ(label.text, "2147483647") << "the smoothed scaled frame time reaches 0 while paused";
    settings.showFrameRate = false;
    world.Step();
    EXPECT_FALSE(label.enabled()) << "hidden while the setting is off";
    // Puts time back to normal speed, so the pause does not carry over beyond this test.
    platform::Time::SetTimeScale(1.0f);
}
