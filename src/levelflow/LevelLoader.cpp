/*
 * Bridges the loader scene and the level manager: waking up makes the manager choose a level, and
 * the manager calls back to load it and to remove the loader scene. Both routines are static and
 * get what they need by value, so they keep working after the loader itself has been destroyed.
 */
#include "levelflow/LevelLoader.h"

#include <string>
#include <utility>

#include "framework/boot/MainManager.h"
#include "framework/events/EventRunner.h"
#include "levelflow/LevelManager.h"
#include "platform/base/Log.h"
#include "platform/loop/Engine.h"
#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers::Scene {

void LevelLoader::OnAwake() {
    LevelManager* manager = levelManager.Get();
    if (!manager) {
        platform::Log::Error("LevelLoader: no level manager is set; no level is loaded");
        return;
    }
    manager->Initialize();
}

platform::Behaviour& LevelLoader::RoutineHost() {
    if (MainManager* main = MainManager::Existing()) return *main;
    return *this;
}

void LevelLoader::LoadLevel(const Orbek::Utility::SceneReference& levelScene, platform::LoadSceneMode mode,
                            std::function<void()> callback) {
    // The routine takes copies: the caller's scene reference may be a local, as in
    // LevelManager::LoadLevel, and is gone before the load ends.
    RoutineHost().StartRoutine(LoadLevelRoutine(levelScene, mode, std::move(callback)));
}

platform::Routine LevelLoader::LoadLevelRoutine(Orbek::Utility::SceneReference prefabLevelScene,
                                                platform::LoadSceneMode mode, std::function<void()> callback) {
    auto operation = platform::Engine::Require().scenes().LoadSceneAsync(prefabLevelScene.ScenePath(), mode);
    if (!operation) {
        platform::Log::Error("LevelLoader: the level scene '" + prefabLevelScene.ScenePath() +
                             "' cannot be loaded; the level does not start");
        co_return;
    }
    while (!operation->isDone()) co_await platform::NextFrame{};
    // Runs in the frame that first sees the load done, so the callback can look the level scene
    // up.
    if (callback) callback();
}

void LevelLoader::UnloadLevel() { RoutineHost().StartRoutine(UnloadLevelRoutine()); }

platform::Routine LevelLoader::UnloadLevelRoutine() {
    // This wait does not depend on the level load, which may finish before or after it.
    co_await platform::WaitSeconds{1.0f};
    platform::SceneManager& scenes = platform::Engine::Require().scenes();
    if (scenes.GetSceneByName("LevelLoaderScene")) {
        scenes.UnloadSceneAsync("LevelLoaderScene");
    } else {
        platform::Log::Warning("LevelLoader: \"LevelLoaderScene\" is no longer loaded; nothing to unload");
    }
    // Raised once the unload has been requested, without waiting for it to end, and also when the
    // scene was already gone.
    Events::EventRunner::LoadSceneFinish();
}

STRONDEL_REGISTER(LevelLoader, "LevelLoader", platform::TypeKind::Component)
    .Field("levelManager", &LevelLoader::levelManager)
    .Method("UnloadLevel", &LevelLoader::UnloadLevel);

}  // namespace Orbek::Managers::Scene
