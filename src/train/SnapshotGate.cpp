/*
 * Decides from three remembered values and the store whether a level may use or write the
 * snapshot. Admit compares the level stamped on the snapshot with the stored "Level" and remembers
 * the verdict for that scene; a writer asks MayWrite, writes its keys, then calls Stamp.
 * CloseForDelete bars a scene from writing until its Reopen. One scene's verdict and one deletion
 * are remembered at a time.
 */
#include "train/SnapshotGate.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/objects/Component.h"
#include "platform/objects/SceneObject.h"
#include "platform/scenes/Scene.h"
#include "platform/store/Prefs.h"
#include "play/LevelOutcome.h"

namespace {

// Also the answer for an object in no scene, so such an object may not write while no deletion is
// recorded.
constexpr int kNoScene = -1;

int checkedScene = kNoScene;
bool discarded = false;
int deletedScene = kNoScene;

int SceneOf(const platform::Component& c) {
    const platform::Scene* scene = c.gameObject().scene();
    return scene ? scene->handle() : kNoScene;
}

}  // namespace

bool SnapshotGate::Admit(const platform::Component& asker) {
    const int scene = SceneOf(asker);
    // The first look may delete the very keys it judged by, so later callers get the remembered
    // verdict; a fresh look would find nothing stored and admit them.
    if (scene == checkedScene) return !discarded;
    checkedScene = scene;
    discarded = false;
    platform::Prefs* prefs = platform::Prefs::Current();
    if (!prefs) return true;
    const bool stored = prefs->HasKey("TrainPosX") || prefs->HasKey("RailCount");
    if (!stored) return true;
    const int level = prefs->GetInt("Level", 0);
    // A snapshot without a stamp counts as foreign. With "Level" at 4, a stamp of 4 is admitted, 3
    // is discarded with an info line, 2 or none with a warning.
    if (prefs->HasKey(kLevelKey) && prefs->GetInt(kLevelKey) == level) return true;
    discarded = true;
    const bool stamped = prefs->HasKey(kLevelKey);
    const int from = stamped ? prefs->GetInt(kLevelKey) : 0;
    const std::string line = "Save: the stored snapshot was made in level " +
                             (stamped ? std::to_string(from) : std::string("?")) + ", not in level " +
                             std::to_string(level) + "; it is discarded";
    // The level just won, left on its win panel, is the ordinary case; anything else is worth a warning.
    if (stamped && from == level - 1)
        platform::Log::Info(line);
    else
        platform::Log::Warning(line);
    for (const char* key : {"TrainPosX", "TrainPosY", "TrainPosZ", "RailCount", kLevelKey}) prefs->DeleteKey(key);
    return false;
}

bool SnapshotGate::DiscardedIn(const platform::Component& asker) { return SceneOf(asker) == checkedScene && discarded; }

bool SnapshotGate::MayWrite(const platform::Component& writer) {
    const int scene = SceneOf(writer);
    return scene != deletedScene && !LevelOutcome::Known(writer);
}

// Falls back to 0 as Admit does, so a store without "Level" still matches its own stamp.
void SnapshotGate::Stamp() {
    if (platform::Prefs* prefs = platform::Prefs::Current()) prefs->SetInt(kLevelKey, prefs->GetInt("Level", 0));
}

void SnapshotGate::CloseForDelete(const platform::Component& owner) { deletedScene = SceneOf(owner); }

void SnapshotGate::Reopen(const platform::Component& owner) {
    if (deletedScene == SceneOf(owner)) deletedScene = kNoScene;
}

void SnapshotGate::Reset() {
    checkedScene = kNoScene;
    discarded = false;
    deletedScene = kNoScene;
}
