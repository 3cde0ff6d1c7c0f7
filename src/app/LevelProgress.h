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
// to win it also plays them: until the win panel and the transition exist, it raises LevelSuccess a
// little after each LevelStart and then the LevelFinish the transition would raise. During play it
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

    // Game seconds from a level's start to the win the driver raises, and on to its finish.
    static constexpr double kWinAfter = 1.0;
    static constexpr double kFinishAfter = 0.5;
    // Game seconds between two lines of living enemies and the player's health.
    static constexpr double kStatusEvery = 5.0;

private:
    void OnLoaded(Orbek::Managers::Events::EventArgs* args);
    void OnStarted(Orbek::Managers::Events::EventArgs* args);
    void OnSuccess(Orbek::Managers::Events::EventArgs* args);
    void OnFail(Orbek::Managers::Events::EventArgs* args);
    void Line(const std::string& what, int levelIndex);
    // Wave starts and clearances, and the periodic status, read from the level between frames.
    void WatchPlay();
    void Hook(Orbek::Managers::MainManager& main);
    void Unhook();

    std::ostream& err_;
    int levelsToWin_;
    int levelsWon_ = 0;
    int levelIndex_ = 0;
    bool nextStarted_ = false;
    int loadedLines_ = 0;
    int startedLines_ = 0;
    int loadedLinesOwed_ = 0;
    platform::Handle<Orbek::Managers::MainManager> main_;
    // The driver's next step: raise the win at winAt_, then the finish at finishAt_ (< 0: none).
    double winAt_ = -1.0;
    double finishAt_ = -1.0;
    // What the last look at the level saw; the executor's counters restart with each level.
    platform::ObjectId watchedExecutor_{};
    int wavesStarted_ = 0;
    int wavesCleared_ = 0;
    double nextStatusAt_ = -1.0;
};

}  // namespace app
