/*
 * Follows a level-up through the HUD: a game state shows the panel, enabling it draws skills for
 * the buttons, and choosing one raises events, stores the new level and returns the game to play.
 * The tests drive this by setting the game state, then pressing a button by name or calling
 * OnSelect, and read the results from the game parameters, the skills, the stored preferences and
 * a recorded list of events. While an offer is open the time scale is 0, so only a choice, or an
 * empty offer, moves the game on. The buy panel and the state-driven enabler are also tested by
 * themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hud/EventBasedEnabler.h"
#include "hud/HudTestWorld.h"
#include "hud/IncrementalButtonPannel.h"
#include "hud/SkillButtonAssigner.h"
#include "hud/SkillUpgradeButton.h"
#include "platform/loop/Time.h"
#include "platform/services/Haptics.h"
#include "platform/services/LogHapticsBackend.h"
#include "platform/store/Prefs.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiButtons.h"
#include "platform/ui/UiCanvas.h"
#include "skills/BuyablePassive.h"

using hudtest::HudWorld;

namespace {

// The panel as content builds it: an active object with the assigner, shown in LevelUp by an
// enabler that hides it at the level start, and three inactive buttons with their labels.
struct Panel {
    platform::SceneObject* root = nullptr;
    SkillButtonAssigner* assigner = nullptr;
    EventBasedEnabler* enabler = nullptr;
    SkillUpgradeButton* buttons[3] = {};

    Panel(HudWorld& w, bool authoredActive = true) {
        root = &w.world.Make("LevelUpPanel");
        // Done before any component is added, so the assigner joins an object that is already
        // inactive and gets its first enable only at a level-up.
        if (!authoredActive) root->SetActive(false);
        root->AddComponent<platform::UiCanvas>();
        enabler = &*root->AddComponent<EventBasedEnabler>();
        enabler->State = GameState::LevelUp;
        enabler->disableOnInit = true;
        assigner = &*root->AddComponent<SkillButtonAssigner>();
        for (int i = 0; i < 3; ++i) {
            platform::SceneObject& b = w.world.Make("SkillButton" + std::to_string(i), root);
            b.SetActive(false);
            auto click = b.AddComponent<platform::UiButton>();
            buttons[i] = &*b.AddComponent<SkillUpgradeButton>();
            // Content binds the click to OnSelect in the button's authored list.
            click->AddListener([button = platform::Handle<SkillUpgradeButton>(buttons[i])] {
                // The click holds a handle and tests it at each press, instead of keeping the raw
                // pointer.
                if (button) button->OnSelect();
            });
            buttons[i]->Name = &*w.world.Make("Name", &b).AddComponent<platform::UiText>();
            buttons[i]->Def = &*w.world.Make("Def", &b).AddComponent<platform::UiText>();
            buttons[i]->Lvl = &*w.world.Make("Lvl", &b).AddComponent<platform::UiText>();
            // Added in the order of the array, so buttons[i] here and the assigner's entry i are
            // the same button.
            assigner->Buttons.emplace_back(buttons[i]);
        }
    }
    // The level start: every ordered start-up of the loaded scenes.
    void LevelStart() {
        // The enabler goes first and hides the panel, so the assigner's start-up already finds it
        // as it will be during play.
        enabler->OnSceneLoadComplete();
        assigner->OnSceneLoadComplete();
    }
    // Names of the skills on the buttons that can be seen. As a set it merges duplicates, so a
    // size of 3 proves three different skills. A visible button must have its Skill set, since the
    // name is read without a check.
    std::set<std::string> Offered() const {
        std::set<std::string> names;
        for (SkillUpgradeButton* b : buttons)
            if (b->gameObject().activeInHierarchy()) names.insert(b->Skill->name);
        return names;
    }
};

}  // namespace

TEST(SkillButtonAssigner, EachLevelUpAfterTheFirstEnableOffersThreeSkillsAndHoldsTheGameUntilOneIsChosen) {
    HudWorld w;
    Panel panel(w);
    panel.LevelStart();
    EXPECT_FALSE(panel.root->activeSelf()) << "hidden at the level start";
    EXPECT_EQ(panel.assigner->offers(), 0) << "the first enable (as the scene was built) offers nothing";
    EXPECT_EQ(w.heading->text, "authored");

    for (int levelUp = 0; levelUp < 2; ++levelUp) {
        // LevelUp is entered from WaveWarning the first time and from Playing the second. Another
        // state has to come in between, so that the panel is hidden and then enabled anew.
        w.params.SetGameState(levelUp == 0 ? GameState::WaveWarning : GameState::Playing);
        w.params.SetGameState(GameState::LevelUp);
        ASSERT_TRUE(panel.root->activeSelf());
        EXPECT_EQ(panel.assigner->offers(), levelUp + 1);
        EXPECT_EQ(panel.Offered().size(), 3u) << "three distinct skills";
        EXPECT_EQ(platform::Time::TimeScale(), 0.0f);
        EXPECT_EQ(w.heading->text, "Choose One Skill");
        EXPECT_TRUE(w.heading->gameObject().activeSelf());
        // Thirty frames at time scale 0 must not close the offer or change the state.
        w.world.Step(30);
        EXPECT_EQ(w.params.State, GameState::LevelUp) << "the game waits for the choice";

        // Goes through the button's click listener, so the wiring from press to OnSelect is
        // covered too; the other tests call OnSelect directly.
        EXPECT_TRUE(platform::UiButtons::PressByName("SkillButton0"));
        EXPECT_EQ(w.params.State, GameState::Playing);
        EXPECT_FALSE(panel.root->activeSelf());
        EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
        EXPECT_FALSE(w.heading->gameObject().activeSelf());
    }
    EXPECT_GE(w.container.activeSkills.size(), 1u);
}

TEST(SkillButtonAssigner, APanelAuthoredInactiveStillOffersAtTheFirstLevelUpAndIsReported) {
    HudWorld w;
    Panel panel(w, false);
    panel.LevelStart();
    EXPECT_TRUE(w.world.logs().Contains("authored inactive"));
    w.params.SetGameState(GameState::LevelUp);
    // A panel built active has its first enable ignored, as that one comes from building the
    // scene. Here the first enable is the level-up itself, and ignoring it would leave the player
    // without an offer.
    EXPECT_EQ(panel.assigner->offers(), 1);
    EXPECT_EQ(panel.Offered().size(), 3u);
    panel.buttons[1]->OnSelect();
    EXPECT_EQ(w.params.State, GameState::Playing);
    w.params.SetGameState(GameState::LevelUp);
    EXPECT_EQ(panel.assigner->offers(), 2);
}

TEST(SkillButtonAssigner, NothingToOfferResumesPlayAndMissingEntriesHideTheirButtons) {
    HudWorld w;
    w.container.activeSkillsAvailable.resize(1);  // the first offer can hold one skill only
    Panel panel(w);
    panel.LevelStart();
    w.params.SetGameState(GameState::LevelUp);
    EXPECT_EQ(panel.Offered().size(), 1u);
    // The offer is shorter than the row of buttons, so a button without an entry has to stay
    // hidden and not show an old or missing skill.
    EXPECT_FALSE(panel.buttons[1]->gameObject().activeSelf());
    panel.buttons[0]->OnSelect();

    // Both pools are emptied, so there is no button left that could end the pause.
    w.container.activeSkillsAvailable.clear();
    w.container.PassiveSkillsAvailable.clear();
    w.params.SetGameState(GameState::LevelUp);
    // No step runs in between: play has already resumed when SetGameState returns.
    EXPECT_EQ(w.params.State, GameState::Playing) << "an empty offer must not leave the game paused";
    EXPECT_EQ(platform::Time::TimeScale(), 1.0f);
}

TEST(SkillUpgradeButton, TheChoiceRaisesTheNamedEventsBeforeTheLevelRisesAndStoresIt) {
    struct Case {
        int passive;  // index into the passives, or -1 for the first active skill
        std::vector<EventTypes> before;
    };
    // The passive at index 0 raises its own two events in place of the general one for an added
    // passive, which index 1 raises.
    const Case cases[] = {
        {0, {EventTypes::TurretUpgrade, EventTypes::UpgradeCam}},
        {1, {EventTypes::OnPassiveSkillAdded}},
        {-1, {EventTypes::OnActiveSkillAdded}},
    };
    for (const Case& c : cases) {
        HudWorld w;
        w.params.SetGameState(GameState::WaveWarning);
        w.params.SetGameState(GameState::LevelUp);
        // The casts give both arms of the conditional the one pointer type it needs.
        IncrementingProperty* skill = c.passive >= 0 ? static_cast<IncrementingProperty*>(&w.passives[c.passive])
                                                     : static_cast<IncrementingProperty*>(&w.actives[0]);
        // Each recorded event is paired with the level this skill had when the event was raised.
        w.raised.watched = skill;
        // Drops what the two state changes above recorded, leaving only the events of the choice.
        w.raised.events.clear();
        auto& b = w.world.Make("Button");
        auto button = b.AddComponent<SkillUpgradeButton>();
        button->Set(skill);
        button->OnSelect();
        std::vector<std::pair<EventTypes, int>> expected;
        // The first row expects TurretUpgrade and UpgradeCam at level 0, then OnHealtChange and
        // OnGameStateChanged at level 1. Comparing whole lists also catches an extra event or a
        // wrong order.
        for (EventTypes e : c.before) expected.emplace_back(e, 0);
        expected.emplace_back(EventTypes::OnHealtChange, 1);
        expected.emplace_back(EventTypes::OnGameStateChanged, 1);
        EXPECT_EQ(w.raised.events, expected) << skill->name;
        EXPECT_EQ(skill->Level, 1) << "a new skill is stored at level 1";
        // The default of -1 tells a level that was never stored from one stored as 0.
        EXPECT_EQ(w.world.prefs().GetInt(skill->name + "_SkillLevel", -1), 1);
        EXPECT_EQ(w.params.State, GameState::Playing) << "even from WaveWarning";
    }
}

TEST(SkillUpgradeButton, AnOwnedActiveSkillGainsALevelWithoutAnAddEventAndTheLabelsShowTheNextLevel) {
    HudWorld w;
    ActiveSkill& skill = w.actives[0];
    // Being in activeSkills is what makes the skill owned, so choosing it raises its level and
    // adds no second entry.
    w.container.activeSkills.emplace_back(&skill);
    skill.Level = 2;
    auto& b = w.world.Make("Button");
    auto button = b.AddComponent<SkillUpgradeButton>();
    button->Name = &*w.world.Make("Name", &b).AddComponent<platform::UiText>();
    button->Lvl = &*w.world.Make("Lvl", &b).AddComponent<platform::UiText>();
    button->Def = &*w.world.Make("Def", &b).AddComponent<platform::UiText>();
    button->Set(&skill);
    EXPECT_EQ(button->Name->text, "SHOCK WAVE");
    EXPECT_EQ(button->Lvl->text, "3");
    EXPECT_EQ(button->Def->text, "does shock wave");
    w.params.SetGameState(GameState::LevelUp);
    auto* haptics = dynamic_cast<platform::LogHapticsBackend*>(&platform::Haptics::Backend());
    ASSERT_NE(haptics, nullptr) << "each run starts on the counting backend";
    button->OnSelect();
    button->OnSelect();  // a second press of the same appearance
    EXPECT_EQ(haptics->PlayedCount(), 1u) << "one tap per choice";
    EXPECT_EQ(haptics->PlayedCount(platform::HapticImpulse::Medium), 1u);
    // Up from 2 by one. Had the second press counted, the level would be 4 and there would be two
    // taps.
    EXPECT_EQ(skill.Level, 3);
    for (const auto& e : w.raised.events) EXPECT_NE(e.first, EventTypes::OnActiveSkillAdded);
    EXPECT_EQ(w.container.activeSkills.size(), 1u);
}

TEST(IncrementalButtonPannel, ShowsTheNextLevelOrMaxAndTheBuyButtonRaisesTheLevelWithoutALimit) {
    HudWorld w;
    BuyablePassive skill;
    skill.name = "Damage Boost";
    skill.maxLevel = 3;
    skill.Level = 2;
    auto& o = w.world.Make("IncBuy");
    // Kept inactive while the fields are filled in, so the enable below draws with the skill, the
    // labels and the button all present.
    o.SetActive(false);
    auto pannel = o.AddComponent<IncrementalButtonPannel>();
    pannel->buyable = &skill;
    auto buy = w.world.Make("Buy", &o).AddComponent<platform::UiButton>();
    // Starts off, so the later check shows that the panel itself switched it on.
    buy->SetInteractable(false);
    pannel->BuyButton = &*buy;
    pannel->Name = &*w.world.Make("Name", &o).AddComponent<platform::UiText>();
    pannel->Cost = &*w.world.Make("Cost", &o).AddComponent<platform::UiText>();
    pannel->Level = &*w.world.Make("Level", &o).AddComponent<platform::UiText>();
    o.SetActive(true);
    // Shows the level a purchase would reach: the skill is at 2, so the label says 3.
    EXPECT_EQ(pannel->Level->text, "Level  3");
    EXPECT_EQ(pannel->Name->text, "Damage Boost");
    EXPECT_TRUE(buy->interactable);

    pannel->Upgrade();
    EXPECT_EQ(skill.Level, 3);
    // Level 3 equals maxLevel, so there is no next level to show. That changes only the labels, as
    // the next Upgrade still goes through.
    EXPECT_EQ(pannel->Cost->text, "MAX");
    EXPECT_EQ(pannel->Name->text, "DAMAGE BOOST");
    pannel->Upgrade();
    EXPECT_EQ(skill.Level, 4) << "no upper bound";
    EXPECT_EQ(w.world.prefs().GetInt("Damage Boost_SkillLevel", -1), 4);
}

TEST(EventBasedEnabler, ShowsItsObjectOnlyInItsStateAndListensOnceHoweverOftenItStarts) {
    HudWorld w;
    auto& o = w.world.Make("WinOnly");
    auto enabler = o.AddComponent<EventBasedEnabler>();
    enabler->State = GameState::Win;
    for (int level = 0; level < 3; ++level) enabler->OnSceneLoadComplete();
    EXPECT_TRUE(o.activeSelf()) << "without disableOnInit it stays as authored";
    w.params.SetGameState(GameState::WaveWarning);
    EXPECT_FALSE(o.activeSelf());
    w.params.SetGameState(GameState::Win);
    EXPECT_TRUE(o.activeSelf());
    w.params.SetGameState(GameState::Fail);
    EXPECT_FALSE(o.activeSelf());
    // Three start-ups with a registration each would make this 4.
    EXPECT_EQ(w.bus->Chain(EventTypes::OnGameStateChanged)->Count(), 2u) << "the test's listener and one enabler";

    w.world.engine().DestroyImmediate(o);
    // Destroying the object takes its listener off the chain, so later state changes do not call a
    // dead enabler.
    EXPECT_EQ(w.bus->Chain(EventTypes::OnGameStateChanged)->Count(), 1u);
}
