#pragma once

namespace platform {
class Component;
}

// Whether a level's outcome is known: a level is won or lost once. The level's own raisers of
// LevelSuccess (the finish, the boss, the W key) claim the outcome first, so a second one (a boss
// killed after the player died, the train reaching the finish after the boss fell) raises nothing
// and cannot advance "Level" twice. Levels are told apart by their scene's handle, so the next
// level starts with no outcome.
class LevelOutcome {
public:
    LevelOutcome() = delete;

    // True, and records the outcome, when `raiser`'s level has none yet.
    static bool Claim(const platform::Component& raiser);
    // Records an outcome raised elsewhere (a listener of LevelSuccess or LevelFail).
    static void Record(const platform::Component& witness);
    static bool Known(const platform::Component& asker);
    static void Reset();
};
