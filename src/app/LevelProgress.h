#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "framework/boot/MainManager.h"
#include "platform/objects/Handle.h"

namespace Orbek::Managers::Events {
class EventArgs;
}
class CraftController;

namespace app {

// Follows the level events of a headless run on the bus and prints a progress line on stderr for
// each (loaded, started, won, failed, with the level index and scene name). With a number of levels
// to win, or with the autopilot, it also leaves each level as a player would: once the win panel
// has appeared it presses its next-level button, once the fail panel has, its restart button (by
// name, so only when the panel is fully shown and interactive); the panels and the transition do
// the rest. Only real wins count. With the autopilot it puts the autopilot in the player's hands at
// each level start and presses the start hint when a level waits for it. During play it also
// reports each wave's start and clearance, each station built, and every kStatusEvery game seconds
// the living wave enemies, the player's health, the level's kills and the main turret's share of
// them (and what the autopilot is doing), and the player's death.
//
// It hooks on the bus once the main manager has one and unhooks when destroyed; Update() runs
// between frames, so nothing it raises runs inside another callback.
class LevelProgress {
public:
    LevelProgress(std::ostream& err, int levelsToWin, bool autoplay = false);
    ~LevelProgress();
    LevelProgress(const LevelProgress&) = delete;
    LevelProgress& operator=(const LevelProgress&) = delete;

    void Update();

    int levelsWon() const { return levelsWon_; }
    int levelsLost() const { return levelsLost_; }
    int kills() const { return kills_; }
    int skillsChosen() const { return skillsChosen_; }
    // Every level asked for is won and the next one has started.
    bool Done() const { return levelsToWin_ > 0 && levelsWon_ >= levelsToWin_ && nextStarted_; }

    // Game seconds a loaded level may wait for its start before the driver presses the start hint.
    static constexpr double kStartAfter = 2.0;
    static constexpr const char* kStartButton = "TutorialTap";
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
    void OnEnemyDeath(Orbek::Managers::Events::EventArgs* args);
    // The autopilot takes the player's input (once per level, between frames).
    void HandOverToAutopilot();
    // The level-up offer is up (state LevelUp): presses the panel's button whose skill comes first
    // in kSkillPreference (the first shown button when none is listed), as a player would, and
    // says which.
    void ChooseSkill();
    // Rail and turret stations built since the last look.
    void WatchStations();
    void Line(const std::string& what, int levelIndex);
    void AwaitPanel(const char* button);
    // Wave starts and clearances, and the periodic status, read from the level between frames.
    void WatchPlay();
    void Hook(Orbek::Managers::MainManager& main);
    void Unhook();

    std::ostream& err_;
    int levelsToWin_;
    bool autoplay_;
    int levelsWon_ = 0;
    int levelsLost_ = 0;
    int kills_ = 0;
    int levelKills_ = 0;
    int skillsChosen_ = 0;
    bool pilotOwed_ = false;
    bool started_ = false;
    double loadedAt_ = -1.0;
    std::vector<platform::Handle<CraftController>> stations_;
    std::vector<bool> builtSeen_;
    int levelIndex_ = 0;
    bool nextStarted_ = false;
    bool outcomeSeen_ = false;
    int loadedLines_ = 0;
    int startedLines_ = 0;
    int loadedLinesOwed_ = 0;
    platform::Handle<Orbek::Managers::MainManager> main_;
    // The driver's next step: press `press_` once its panel lets it (pressSince_ is when the
    // outcome came).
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
