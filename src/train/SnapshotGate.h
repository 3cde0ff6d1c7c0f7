#pragma once

namespace platform {
class Component;
}

// Who may write the level snapshot, and whether the stored one belongs to the level now loaded.
//
// The snapshot ("TrainPosX/Y/Z", "RailCount", the turret stations' keys, the skills) carries one
// more key, "SnapshotLevel": the stored "Level" it was made in. A snapshot of another level (left
// behind by a win whose next-level button was never pressed) is discarded at the first look from
// the new level (with a warning unless it is the level just won), so a train position from another track never lands
// here.
//
// Writes are refused from a level whose outcome is known (LevelOutcome) (the win already advanced "Level", so a
// snapshot written now would be restored into the next level), and from a level that deleted its
// snapshot until that level loads again: a delivery or a pause during the closing transition must
// not bring the deleted snapshot back. Levels are told apart by their scene's handle, so the new
// level's objects may write before anything else of it has run.
class SnapshotGate {
public:
    SnapshotGate() = delete;

    static constexpr const char* kLevelKey = "SnapshotLevel";

    // False when a snapshot of another level was stored; the first call from a level decides, and
    // deletes the train's and the rails' keys. The save system clears the rest.
    static bool Admit(const platform::Component& asker);
    // A snapshot of another level was discarded in `asker`'s level.
    static bool DiscardedIn(const platform::Component& asker);
    static bool MayWrite(const platform::Component& writer);
    // Records that the snapshot belongs to the stored "Level".
    static void Stamp();

    // `DeleteSave` in `owner`'s level; Reopen (its next load) lifts it.
    static void CloseForDelete(const platform::Component& owner);
    static void Reopen(const platform::Component& owner);
    // Forgets every verdict (a new run, a test).
    static void Reset();
};
