#pragma once

#include <functional>

#include "levelflow/SceneReference.h"
#include "platform/loop/Routine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/scenes/SceneManager.h"

namespace Orbek::Managers {
class LevelManager;
}

namespace Orbek::Managers::Scene {

// Lives in "LevelLoaderScene", which is loaded for every level change. When it is created it has
// the level manager choose the level; the level manager then runs two routines through it: one
// loads the level, the other unloads the loader's scene one second later and raises
// LoadSceneFinish.
//
// The loader's scene goes away one second after it came, whether the level has finished loading
// or not, so neither routine runs on the loader itself: both run on the main manager, which lives
// for the whole run. A level that takes longer than a second still gets its completion action.
// Without a main manager (a loader on its own) they run on the loader.
class LevelLoader : public platform::Behaviour {
public:
    platform::Handle<Orbek::Managers::LevelManager> levelManager;

    void OnAwake() override;

    // Starts loading `levelScene` and runs `callback` once it has loaded. A scene the content
    // does not have is logged and the callback does not run.
    void LoadLevel(const Orbek::Utility::SceneReference& levelScene, platform::LoadSceneMode mode,
                   std::function<void()> callback);
    static platform::Routine LoadLevelRoutine(Orbek::Utility::SceneReference prefabLevelScene,
                                              platform::LoadSceneMode mode, std::function<void()> callback);
    // One second of game time from now, "LevelLoaderScene" starts unloading and LoadSceneFinish
    // is raised.
    void UnloadLevel();
    static platform::Routine UnloadLevelRoutine();

private:
    platform::Behaviour& RoutineHost();
};

}  // namespace Orbek::Managers::Scene
