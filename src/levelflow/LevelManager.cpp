/*
 * Chooses the level to play from the stored index and order, replaces the previous level with it
 * and announces it. Initialize first brings the stored order into a usable state, then LoadLevel
 * maps the index to an authored level and hands the loading to the scene's LevelLoader. Loading
 * ends frames later in SceneLoaded or TemplatePlaced, which both raise LevelLoaded. The main
 * manager's lastLoadedScene and lastLoadedScenePrefab carry over what the next load has to remove.
 * A content check at the end tests the authored lists that this selection relies on.
 */
#include "levelflow/LevelManager.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/LevelLoadedArgs.h"
#include "framework/extensions/ListExtension.h"
#include "levelflow/LevelLoader.h"
#include "levelflow/LevelPrefab.h"
#include "platform/base/Log.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentValidators.h"
#include "platform/loop/Engine.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/store/Prefs.h"

namespace Orbek::Managers {
namespace {

// A remainder in 0 .. divisor - 1 whatever the sign of `value` (divisor > 0).
std::int64_t PositiveModulo(std::int64_t value, std::int64_t divisor) {
    // The built-in remainder takes the sign of `value`: -3 % 5 is -3, which becomes 2 here and can
    // serve as an index.
    const std::int64_t r = value % divisor;
    return r < 0 ? r + divisor : r;
}

// The content path of a scene reference ("scenes/Level01"), so the scene can be found by path
// once it is loaded; the authored text when the content does not know it.
std::string ContentPathOf(const std::string& reference) {
    std::string path;
    const platform::ContentLibrary* content = platform::ContentLibrary::Current();
    if (content && content->FindScene(reference, &path)) return path;
    return reference;
}

}  // namespace

void LevelManager::Initialize() {
    // Has to come first: LoadLevel picks the level from levelId and levelList, which are set here.
    ReadStoredState();
    LoadLevel();
}

void LevelManager::ReadStoredState() {
    platform::Prefs* prefs = platform::Prefs::Current();
    levelId = prefs ? prefs->GetInt("Level", 0) : 0;
    // Without a preference store the authored order is still built, but it lives in memory only
    // and the index is 0.
    if (!prefs || !prefs->HasKey("LevelList")) {
        platform::Log::Info("Create level List");
        CreateLevelList();
        return;
    }
    bool tooLong = false;
    std::optional<Scene::LevelList> stored = Scene::LevelList::FromStored(prefs->GetString("LevelList"), &tooLong);
    // An empty order counts as damaged, because LevelNumberAt cannot pick anything from it.
    if (!stored || stored->levels.empty()) {
        const std::string why = stored ? "is empty"
                                : tooLong
                                    ? "is longer than " + std::to_string(Scene::LevelList::kMaxLevels) + " levels or " +
                                          std::to_string(Scene::LevelList::kMaxTextBytes) + " bytes"
                                    : "cannot be read";
        platform::Log::Warning("LevelManager: the stored \"LevelList\" " + why + "; the level order is rebuilt");
        // Past the first pass the player is in the loop, which leaves the tutorial levels out.
        if (levelId >= LevelCount() && LevelCount() > 0) {
            CreateLoopLevelList();
        } else {
            // During the first pass the full order is right. It is also used when there are no
            // levels, and is then stored empty.
            CreateLevelList();
        }
        return;
    }
    levelList = std::move(*stored);
    if (levelType == LevelTypes::Scene || levelType == LevelTypes::Prefab) {
        // In the loop a shorter order is normal: with 10 levels and 2 tutorials it holds 8
        // entries, and at levelId 12 it is kept. At levelId 4 the same 8 entries would be replaced
        // by the full 10.
        const int n = LevelCount();
        // A changed number of levels resets the order only during the first pass.
        if (static_cast<int>(levelList.levels.size()) != n && levelId < n) CreateLevelList();
    }
}

void LevelManager::CreateLevelList() {
    levelList.levels.clear();
    const int n = LevelCount();
    for (int i = 0; i < n; ++i) levelList.levels.push_back(i);
    // Replaces whatever order was stored, so the next load and GameManager::LevelSuccess see this
    // one.
    if (platform::Prefs* prefs = platform::Prefs::Current()) prefs->SetString("LevelList", levelList.ToJson());
}

void LevelManager::CreateLoopLevelList() {
    // Starts from the full authored order, which this call also stores for the moment; the
    // shortened order overwrites it at the end.
    CreateLevelList();
    // Limits the erase to the list: with 10 levels, an index of -2 becomes 0 and 15 becomes 10.
    const auto skip = static_cast<std::size_t>(std::clamp(loopStartIndex, 0, LevelCount()));
    // When the tutorials would take up every level, the full order stays, since an empty one could
    // not be played.
    if (skip < levelList.levels.size()) {
        levelList.levels.erase(levelList.levels.begin(), levelList.levels.begin() + static_cast<std::ptrdiff_t>(skip));
    }
    // After the erase, so the tutorial levels stay out of the shuffled loop.
    if (isRandomAfterFinish) Orbek::Extensions::ListExtension::Shuffle(levelList.levels);
    if (platform::Prefs* prefs = platform::Prefs::Current()) prefs->SetString("LevelList", levelList.ToJson());
}

int LevelManager::LevelCount() const {
    switch (levelType) {
        case LevelTypes::Scene:
            return static_cast<int>(scenes.size());
        case LevelTypes::Prefab:
            return static_cast<int>(levelPrefabs.size());
        case LevelTypes::None:
            break;
    }
    // None, or a value outside the enum, counts as no levels, and LevelNumberAt then answers -1.
    return 0;
}

int LevelManager::LevelNumberAt(std::int64_t index) const {
    const int n = LevelCount();
    const auto m = static_cast<std::int64_t>(levelList.levels.size());
    if (n <= 0 || m <= 0) return -1;
    // The index grows with every win and wraps around the order: index 18 in an order of 8 entries
    // reads entry 2.
    const std::int32_t k = levelList.levels[static_cast<std::size_t>(PositiveModulo(index, m))];
    // Wraps the stored number too, so an order saved when there were more levels cannot index past
    // the authored list: entry 11 with 10 levels gives 1.
    return static_cast<int>(PositiveModulo(k, n));
}

std::string LevelManager::NameFromPath(std::string_view buildPath) {
    const std::size_t slash = buildPath.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? buildPath : buildPath.substr(slash + 1);
    // Searched after the folders are cut off, so a dot in a folder name is not taken for the
    // extension: "a.b/Level01.scene" gives "Level01". A name without a dot stays whole.
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

void LevelManager::LoadLevel() {
    platform::Engine& engine = platform::Engine::Require();
    // Looked up on every load, because each level change brings a new loader scene and the former
    // loader is gone.
    levelLoader = engine.scenes().FindObjectOfType<Scene::LevelLoader>();
    Scene::LevelLoader* loader = levelLoader.Get();
    if (!loader) {
        platform::Log::Error("LevelManager " + GetName() + ": no LevelLoader in the loaded scenes; no level is loaded");
        return;
    }
    MainManager* main = MainManager::Existing();
    const int number = LevelNumberAt(levelId);
    // With nothing to load, the branch only logs; the loader scene is still unloaded at the end.
    if (number < 0) {
        platform::Log::Error("LevelManager " + GetName() + ": no authored levels of type " +
                             std::to_string(static_cast<int>(levelType)) + "; no level is loaded");
    } else if (levelType == LevelTypes::Scene) {
        if (main && !main->lastLoadedScene.empty()) {
            // Must happen before lastLoadedScene is overwritten below, or the old level could no
            // longer be found and would stay loaded.
            if (platform::Scene* previous = engine.scenes().GetSceneByPath(main->lastLoadedScene)) {
                engine.scenes().UnloadSceneAsync(*previous);
            }
        }
        Orbek::Utility::SceneReference chosen;
        // Stored in the content's own form, because both the next unload and
        // GameManager::LevelLoaded look the scene up by this path.
        chosen.scenePath = ContentPathOf(scenes[static_cast<std::size_t>(number)].ScenePath());
        if (main) main->lastLoadedScene = chosen.scenePath;
        // The callback runs frames later, so it holds a handle and does nothing if this manager is
        // gone by then.
        const platform::Handle<LevelManager> self(this);
        loader->LoadLevel(chosen, platform::LoadSceneMode::Additive, [self] {
            if (LevelManager* manager = self.Get()) manager->SceneLoaded();
        });
    } else {
        if (main && main->lastLoadedScenePrefab) {
            // Removed at once, not in the background: the same template scene is loaded again just
            // below, and TemplatePlaced finds it by name, which two copies would make ambiguous.
            engine.scenes().UnloadSceneImmediate(NameFromPath(prefabLevelScene.ScenePath()));
            // The handle is asked again because the placed level may already have gone with its
            // scene.
            if (platform::SceneObject* instance = main->lastLoadedScenePrefab.Get()) engine.DestroyImmediate(*instance);
        }
        const platform::Handle<LevelManager> self(this);
        loader->LoadLevel(prefabLevelScene, platform::LoadSceneMode::Additive, [self, number] {
            if (LevelManager* manager = self.Get()) manager->TemplatePlaced(number);
        });
    }
    // Reached whichever branch ran, so a failed choice does not leave the loader scene behind. The
    // routine waits before it unloads, so the load requested above has been started by then.
    loader->UnloadLevel();
}

void LevelManager::SceneLoaded() { RaiseLevelLoaded(true); }

void LevelManager::TemplatePlaced(std::int32_t levelNumber) {
    platform::Engine& engine = platform::Engine::Require();
    // The template scene may carry a level of its own for editing; the placed one replaces it.
    std::vector<platform::Handle<platform::SceneObject>> marked;
    // The objects are collected as handles before any is destroyed: destroying one can take
    // another with it, and that handle then reads null.
    for (Scene::LevelPrefab* prefab : engine.scenes().FindObjectsOfType<Scene::LevelPrefab>(true)) {
        marked.emplace_back(&prefab->gameObject());
    }
    for (const auto& object : marked) {
        if (platform::SceneObject* o = object.Get()) engine.DestroyImmediate(*o);
    }

    // The number was chosen before the load began, so it is checked again against the current
    // list; an unset entry also ends in the error below.
    const platform::Template* chosen = levelNumber >= 0 && levelNumber < LevelCount()
                                           ? levelPrefabs[static_cast<std::size_t>(levelNumber)].Get()
                                           : nullptr;
    if (!chosen) {
        platform::Log::Error("LevelManager " + GetName() + ": level template " + std::to_string(levelNumber) +
                             " is not set; the level does not start");
        // Returning here means LevelLoaded is not raised, so nothing starts the objects of a level
        // that is not there.
        return;
    }
    const std::string sceneName = NameFromPath(prefabLevelScene.ScenePath());
    platform::Scene* scene = engine.scenes().GetSceneByName(sceneName);
    if (!scene) {
        platform::Log::Error("LevelManager " + GetName() + ": the template scene '" + sceneName +
                             "' is not loaded; the level does not start");
        return;
    }
    MainManager* main = MainManager::Existing();
    // Placed in the template scene, so the level belongs to the scene that the next load removes.
    const platform::Handle<platform::SceneObject> instance = chosen->Instantiate(scene);
    if (main) {
        // The instance tells the next load that a template level is in place, and the path lets
        // GameManager::LevelLoaded make its scene the active one.
        main->lastLoadedScenePrefab = instance;
        main->lastLoadedScene = scene->path();
    }
    RaiseLevelLoaded(false);
}

void LevelManager::RaiseLevelLoaded(bool sceneMode) const {
    MainManager* main = MainManager::Existing();
    Events::EventManager* bus = main ? main->eventManager.get() : nullptr;
    if (!bus) {
        platform::Log::Error("LevelManager " + GetName() + ": no event bus; LevelLoaded is not raised");
        return;
    }
    // Carries the authored settings to GameManager, which rebuilds the order from them after a win
    // without access to this asset. The record is a local, so listeners must copy what they need
    // during the call.
    Events::LevelLoadedArgs args(loopStartIndex, LevelCount(), isRandomAfterFinish, sceneMode,
                                 useManagerSceneLightingSettings);
    bus->InvokeEvent(EventTypes::LevelLoaded, &args);
}

// levelId, levelList and levelLoader are not registered: they are working state that Initialize
// sets anew for each level.
STRONDEL_REGISTER(LevelManager, "LevelManager", platform::TypeKind::DataAsset)
    .Field("levelType", &LevelManager::levelType)
    .Field("levelPrefabs", &LevelManager::levelPrefabs)
    .Field("prefabLevelScene", &LevelManager::prefabLevelScene)
    .Field("scenes", &LevelManager::scenes)
    .Field("useManagerSceneLightingSettings", &LevelManager::useManagerSceneLightingSettings)
    .Field("isRandomAfterFinish", &LevelManager::isRandomAfterFinish)
    .Field("loopStartIndex", &LevelManager::loopStartIndex)
    .Method("CreateLevelList", &LevelManager::CreateLevelList);

namespace {

// Every level must be loadable, and the tutorial count must leave levels to loop over.
const bool kLevelManagerCheck = platform::ContentValidators::Add("level manager", [](platform::ContentCheck& check) {
    platform::ContentLibrary* content = check.content();
    if (!content) return;
    // An empty reference is refused before the lookup, so an unset scene is reported like an
    // unknown one.
    auto sceneKnown = [content](const std::string& reference) {
        return !reference.empty() && content->FindScene(reference) != nullptr;
    };
    for (LevelManager* manager : content->FindAll<LevelManager>()) {
        const int n = manager->LevelCount();
        if (manager->levelType == LevelTypes::None) {
            check.Report(*manager, "$.fields.levelType", "levelType is None: the game has no levels to play");
            // Neither list applies to None, so the remaining checks would only add misleading
            // reports.
            continue;
        }
        if (n == 0) {
            check.Report(*manager,
                         manager->levelType == LevelTypes::Scene ? "$.fields.scenes" : "$.fields.levelPrefabs",
                         "no levels are authored");
        }
        if (manager->levelType == LevelTypes::Scene) {
            for (std::size_t i = 0; i < manager->scenes.size(); ++i) {
                const std::string& path = manager->scenes[i].ScenePath();
                if (!sceneKnown(path)) {
                    check.Report(*manager, "$.fields.scenes[" + std::to_string(i) + "].scenePath",
                                 "no scene '" + path + "' in the content");
                }
            }
        } else {
            // Checked even when no templates are authored, since every template level is placed in
            // this one scene.
            if (!sceneKnown(manager->prefabLevelScene.ScenePath())) {
                check.Report(*manager, "$.fields.prefabLevelScene.scenePath",
                             "no scene '" + manager->prefabLevelScene.ScenePath() + "' in the content");
            }
            for (std::size_t i = 0; i < manager->levelPrefabs.size(); ++i) {
                if (!manager->levelPrefabs[i]) {
                    check.Report(*manager, "$.fields.levelPrefabs[" + std::to_string(i) + "]",
                                 "the level template is not set");
                }
            }
        }
        // With 10 levels, 0 to 9 pass; 10 would leave nothing to loop over. With no levels the
        // upper bound is not tested, as the empty list has been reported above.
        if (manager->loopStartIndex < 0 || (n > 0 && manager->loopStartIndex >= n)) {
            check.Report(*manager, "$.fields.loopStartIndex",
                         "loopStartIndex " + std::to_string(manager->loopStartIndex) + " must lie in 0 .. " +
                             std::to_string(n - 1) + " (the number of leading tutorial levels)");
        }
    }
});

}  // namespace

}  // namespace Orbek::Managers
