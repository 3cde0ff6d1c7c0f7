#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "framework/MainManager.h"
#include "platform/objects/Handle.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

namespace app {

// Follows the level events of a headless run on the bus and prints a progress line on stderr for
// each (loaded, started, won, failed, with the level index and scene name). With a number of levels
// to win it also plays them as a player would leave a level: once the win panel has appeared it
// presses its next-level button, once the fail panel has, its restart button (by name, so only
// when the panel is fully shown and interactive); the panels and the transition do the rest. Until
// the levels can be won by playing, it raises LevelSuccess a little after each LevelStart. During play it
// also reports each wave's start and clearance, the living wave enemies and the player's health
// every kStatusEvery game seconds, and the player's death.
//
// It hooks on the bus once the main manager has one and unhooks when destroyed; Update() runs
// between frames, so nothing it raises runs inside another callback.
class LevelProgress {
public:
    LevelProgress(std::ostream& err, int levelsToWin);
    ~LevelProgress();
    LevelProgress(const LevelProgress&) = delete;
    LevelProgress& operator=(const LevelProgress&) = delete;

    void Update();

    int levelsWon() const { return levelsWon_; }
    // Every level asked for is won and the next one has started.
    bool Done() const { return levelsToWin_ > 0 && levelsWon_ >= levelsToWin_ && nextStarted_; }

    // Game seconds from a level's start to the win the driver raises.
    static constexpr double kWinAfter = 1.0;
    // Game seconds after the outcome past which a panel that never became pressable is reported.
    static constexpr double kPanelPatience = 10.0;
    static constexpr const char* kNextLevelButton = "NextLevelButton";
    static constexpr const char* kRestartButton = "FailRestartButton";
    // Game seconds between two lines of living enemies and the player's health.
    static constexpr double kStatusEvery = 5.0;

private:
    void OnLoaded(Orbek::Managers::Events::EventArgs* args);
    void OnStarted(Orbek::Managers::Events::EventArgs* args);
    void OnSuccess(Orbek::Managers::Events::EventArgs* args);
    void OnFail(Orbek::Managers::Events::EventArgs* args);
    void Line(const std::string& what, int levelIndex);
    void AwaitPanel(const char* button);
    // Wave starts and clearances, and the periodic status, read from the level between frames.
    void WatchPlay();
    void Hook(Orbek::Managers::MainManager& main);
    void Unhook();

    std::ostream& err_;
    int levelsToWin_;
    int levelsWon_ = 0;
    int levelIndex_ = 0;
    bool nextStarted_ = false;
    bool outcomeSeen_ = false;
    int loadedLines_ = 0;
    int startedLines_ = 0;
    int loadedLinesOwed_ = 0;
    platform::Handle<Orbek::Managers::MainManager> main_;
    // The driver's next step: raise the win at winAt_ (< 0: none), or press `press_` once its
    // panel lets it (pressSince_ is when the outcome came).
    double winAt_ = -1.0;
    const char* press_ = nullptr;
    double pressSince_ = 0.0;
    bool pressReported_ = false;
    // What the last look at the level saw; the executor's counters restart with each level.
    platform::ObjectId watchedExecutor_{};
    int wavesStarted_ = 0;
    int wavesCleared_ = 0;
    double nextStatusAt_ = -1.0;
};

}  // namespace app
