/*
 * Turns the level events of a run into progress lines and, when there are levels to win, into the
 * next step of play. The listeners print and note what is to come, a win time in winAt_ or a
 * button name in press_; Update() carries it out later, between frames. Update() must therefore be
 * called once per frame, and its first calls only look for the main manager to hook on.
 * WatchPlay() adds what no event tells, by comparing the executor's counters with those already
 * reported.
 */
#include "app/LevelProgress.h"

#include <cstdio>

#include "app/StateDump.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "framework/events/IntArgs.h"
#include "framework/events/Listener.h"
#include "levelflow/LevelManager.h"
#include "platform/loop/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/UiButtons.h"
#include "play/WaveExecutor.h"

namespace app {
namespace {

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventRunner;
using Orbek::Managers::Events::Listener;

std::string CurrentScene(const MainManager* main) {
    return main ? Orbek::Managers::LevelManager::NameFromPath(main->lastLoadedScene) : std::string();
}

// Falls back to level 0 when there is no preference store or no stored level.
int StoredLevel() {
    const platform::Prefs* prefs = platform::Prefs::Current();
    return prefs ? prefs->GetInt("Level", 0) : 0;
}

}  // namespace

LevelProgress::LevelProgress(std::ostream& err, int levelsToWin) : err_(err), levelsToWin_(levelsToWin) {}

LevelProgress::~LevelProgress() { Unhook(); }

// Each pair registered here must also be in Unhook(), or the bus would keep a listener to a
// destroyed object. main_ being set is what tells Update() that the hooks are in place.
void LevelProgress::Hook(MainManager& main) {
    auto* bus = main.EventManager();
    bus->Register(EventTypes::LevelLoaded, Listener::Of<&LevelProgress::OnLoaded>(this));
    bus->Register(EventTypes::LevelStart, Listener::Of<&LevelProgress::OnStarted>(this));
    bus->Register(EventTypes::LevelSuccess, Listener::Of<&LevelProgress::OnSuccess>(this));
    bus->Register(EventTypes::LevelFail, Listener::Of<&LevelProgress::OnFail>(this));
    main_ = &main;
}

// Does nothing when the hooks were never made or the manager or its bus no longer exists.
void LevelProgress::Unhook() {
    MainManager* main = main_.Get();
    if (!main || !main->EventManager()) return;
    auto* bus = main->EventManager();
    bus->Unregister(EventTypes::LevelLoaded, Listener::Of<&LevelProgress::OnLoaded>(this));
    bus->Unregister(EventTypes::LevelStart, Listener::Of<&LevelProgress::OnStarted>(this));
    bus->Unregister(EventTypes::LevelSuccess, Listener::Of<&LevelProgress::OnSuccess>(this));
    bus->Unregister(EventTypes::LevelFail, Listener::Of<&LevelProgress::OnFail>(this));
    main_.Reset();
}

void LevelProgress::Update() {
    if (!main_) {
        MainManager* main = MainManager::Existing();
        if (main && main->EventManager()) Hook(*main);
        return;
    }
    WatchPlay();
    const double now = platform::Time::GameTimePrecise();
    if (winAt_ >= 0.0 && now + 1e-9 >= winAt_) {
        // Cleared before the event is raised: a level start raised during the dispatch sets a new
        // winAt_, which clearing afterwards would wipe out.
        winAt_ = -1.0;
        EventRunner::LevelSuccess();
    } else if (press_) {
        // Tried again at each update until the press succeeds. Running out of patience prints one
        // line but does not stop the attempts.
        if (platform::UiButtons::PressByName(press_)) {
            press_ = nullptr;
        } else if (!pressReported_ && now - pressSince_ > kPanelPatience) {
            pressReported_ = true;
            err_ << "strondel: no button \"" << press_ << "\" to press " << kPanelPatience
                 << " s after the level's outcome\n";
        }
    }
}

void LevelProgress::AwaitPanel(const char* button) {
    // Without levels to win the run is only watched, so no button is pressed.
    if (levelsToWin_ <= 0) return;
    press_ = button;
    pressSince_ = platform::Time::GameTimePrecise();
    pressReported_ = false;
}

void LevelProgress::Line(const std::string& what, int levelIndex) {
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", platform::Time::GameTimePrecise());
    err_ << "strondel: " << time << " s: level " << levelIndex << " (" << CurrentScene(main_.Get()) << ") " << what
         << '\n';
}

void LevelProgress::WatchPlay() {
    const WaveExecutor* waves = StateDump::Waves();
    // A different executor means another level whose counters start again; keeping the old counts
    // would hide its first waves.
    if (waves && waves->Id() != watchedExecutor_) {
        watchedExecutor_ = waves->Id();
        wavesStarted_ = 0;
        wavesCleared_ = 0;
    }
    if (waves) {
        const int number = StateDump::WaveNumber().value_or(0);
        // Clearances are printed before starts, so a wave's end comes first when both happened
        // since the last look. The loops print one line for each step of a counter, even if it
        // moved by more than one.
        while (wavesCleared_ < waves->WavesCleared) {
            ++wavesCleared_;
            Line("wave " + std::to_string(number) + " cleared", levelIndex_);
        }
        while (wavesStarted_ < waves->WavesStarted) {
            ++wavesStarted_;
            Line("wave " + std::to_string(number) + " started: " + std::to_string(waves->TotalEnemiesInWave) +
                     " enemies",
                 levelIndex_);
        }
    }
    const double now = platform::Time::GameTimePrecise();
    if (nextStatusAt_ >= 0.0 && now + 1e-9 >= nextStatusAt_) {
        // Counted from now rather than from the missed time, so a long frame is not followed by a
        // burst of status lines.
        nextStatusAt_ = now + kStatusEvery;
        const std::optional<int> living = StateDump::LivingEnemies();
        const std::optional<float> health = StateDump::PlayerHealth();
        char healthText[32] = "none";
        if (health) std::snprintf(healthText, sizeof healthText, "%.1f", static_cast<double>(*health));
        Line("status: " + (living ? std::to_string(*living) : std::string("no")) + " enemies alive, player health " +
                 healthText,
             levelIndex_);
    }
}

void LevelProgress::OnLoaded(EventArgs*) {
    // Example of a level that starts inside its own loaded dispatch: OnStarted() runs first with
    // both line counts at 0, prints "loaded" and "started" and sets the debt to 1. This call then
    // only brings the debt back to 0. With a start button this runs first, and OnStarted() finds 1
    // loaded line against 0 started and adds none.
    if (loadedLinesOwed_ > 0) {
        --loadedLinesOwed_;  // already printed by the start it raised
        return;
    }
    Line("loaded", StoredLevel());
    ++loadedLines_;
}

void LevelProgress::OnStarted(EventArgs* args) {
    auto* index = dynamic_cast<Orbek::Managers::Events::IntArgs*>(args);
    levelIndex_ = index ? index->value : StoredLevel();
    // Without a start button the level starts from inside its LevelLoaded dispatch, before this
    // listener's turn in it: the loaded line comes first all the same.
    if (loadedLines_ <= startedLines_) {
        Line("loaded", levelIndex_);
        ++loadedLines_;
        ++loadedLinesOwed_;
    }
    Line("started", levelIndex_);
    ++startedLines_;
    outcomeSeen_ = false;
    // A button still awaited belongs to the previous level's panel.
    press_ = nullptr;
    nextStatusAt_ = platform::Time::GameTimePrecise() + kStatusEvery;
    // The start after the last wanted win completes Done(). With 2 levels to win, the first two
    // starts schedule wins and a start after the second win ends the run.
    if (levelsToWin_ > 0 && levelsWon_ >= levelsToWin_) {
        nextStarted_ = true;
    } else if (levelsToWin_ > 0) {
        winAt_ = platform::Time::GameTimePrecise() + kWinAfter;
    }
}

void LevelProgress::OnSuccess(EventArgs*) {
    nextStatusAt_ = -1.0;
    ++levelsWon_;
    Line("won", levelIndex_);
    // Only a level's first outcome brings up a panel.
    if (outcomeSeen_) return;
    outcomeSeen_ = true;
    AwaitPanel(kNextLevelButton);
}

void LevelProgress::OnFail(EventArgs*) {
    // Cancels the win scheduled at this level's start, which would otherwise be raised on a failed
    // level. The next start schedules a new one.
    winAt_ = -1.0;
    nextStatusAt_ = -1.0;
    const std::optional<float> health = StateDump::PlayerHealth();
    // Death is inferred from the health at this moment; a level failed with health left, or with
    // no player to read, prints only "failed".
    if (health && *health <= 0.0f) Line("player died", levelIndex_);
    Line("failed", levelIndex_);
    if (outcomeSeen_) return;
    outcomeSeen_ = true;
    AwaitPanel(kRestartButton);
}

}  // namespace app
