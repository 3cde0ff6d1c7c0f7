/*
 * Turns level events into the next step of the game: start the loaded level, advance after a win,
 * load again. LevelLoaded stores the level counts that LevelSuccess later needs, so a win before
 * any level has loaded leaves the play order alone. LevelSuccess hands its results over through
 * the preferences, which the level manager reads once LoadLevel has brought in the loader scene. A
 * win therefore has to be handled before the load that should see it.
 */
#include "levelflow/GameManager.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "framework/boot/ControllerType.h"
#include "framework/boot/EditorGameSettings.h"
#include "framework/boot/MainManager.h"
#include "framework/boot/QoMonoBehaviour.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "framework/events/LevelLoadedArgs.h"
#include "framework/extensions/ListExtension.h"
#include "platform/base/Log.h"
#include "platform/loop/Engine.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/store/Prefs.h"

namespace Orbek::Managers {

using Events::EventArgs;
using Events::EventRunner;
using Events::Listener;

void GameManager::Initialize() {
    if (initialized_) return;
    MainManager* main = MainManager::Existing();
    Events::EventManager* bus = main ? main->eventManager.get() : nullptr;
    if (!bus) {
        platform::Log::Error("GameManager: no event bus; the level events are not handled");
        return;
    }
    // Set after the bus is found, so a call that came too early can be repeated, while a repeat
    // after success registers nothing twice.
    initialized_ = true;
    bus->Register(EventTypes::LevelRestart, Listener::Of<&GameManager::LoadLevel>(this), false);
    bus->Register(EventTypes::LevelFinish, Listener::Of<&GameManager::LoadLevel>(this), false);
    bus->Register(EventTypes::LevelSuccess, Listener::Of<&GameManager::LevelSuccess>(this), false);
    bus->Register(EventTypes::LevelLoaded, Listener::Of<&GameManager::LevelLoaded>(this), false);
    bus->Register(EventTypes::LevelStart, Listener::Of<&GameManager::LevelStarted>(this), false);
}

void GameManager::LevelLoaded(EventArgs* args) {
    MainManager* main = MainManager::Existing();
    if (auto* loaded = dynamic_cast<Events::LevelLoadedArgs*>(args)) {
        if (!loaded->useManagerSceneLightSettings && main) {
            platform::SceneManager& scenes = platform::Engine::Require().scenes();
            // LevelManager records lastLoadedScene before it raises LevelLoaded, so this path
            // already names the new level.
            if (!scenes.SetActiveScene(scenes.GetSceneByPath(main->lastLoadedScene))) {
                platform::Log::Warning("GameManager: the level scene '" + main->lastLoadedScene +
                                       "' is not loaded; the active scene stays as it is");
            }
        }
        tutorialLevelCount = loaded->tutorialLevelCount;
        totalLevelCount = loaded->totalLevelCount;
        shuffle = loaded->shuffle;
    }
    Game::QoMonoBehaviour::Initialize();
    const ::EditorGameSettings* settings = main ? main->EditorGameSettings() : nullptr;
    // Missing settings count as no controller. With a controller type set, LevelStart is left to
    // GamePanel::HandleStartPlaying.
    if (!settings || settings->controllerType == ControllerType::None) EventRunner::LevelStart();
}

void GameManager::LevelStarted(EventArgs*) { EventRunner::ChangeCamera(1); }

void GameManager::LoadLevel(EventArgs*) {
    // Additive, so the scenes already loaded stay; LevelLoader::OnAwake takes over once the loader
    // scene is in.
    platform::Engine::Require().scenes().LoadSceneAsync("LevelLoaderScene", platform::LoadSceneMode::Additive);
    EventRunner::ChangeCamera(0);
}

Scene::LevelList GameManager::CreateLevelList() const {
    Scene::LevelList list;
    for (std::int32_t i = 0; i < totalLevelCount; ++i) list.levels.push_back(i);
    return list;
}

void GameManager::LevelSuccess(EventArgs*) {
    platform::Prefs* prefs = platform::Prefs::Current();
    if (!prefs) {
        platform::Log::Error("GameManager: no preference store; the level index is not advanced");
        return;
    }
    // Saturates: a wrapped index would send the player back to the first level.
    const long long next = static_cast<long long>(prefs->GetInt("Level", 0)) + 1;
    const int L = static_cast<int>(std::min<long long>(next, INT_MAX));
    // Stored before the order is looked at, so the early returns below still keep the win.
    prefs->SetInt("Level", L);

    const std::optional<Scene::LevelList> stored =
        prefs->HasKey("LevelList") ? Scene::LevelList::FromStored(prefs->GetString("LevelList")) : std::nullopt;
    // A missing, an unreadable and an empty order all give m = 0.
    const long long m = stored ? static_cast<long long>(stored->levels.size()) : 0;
    // L equals m at the end of the first pass, while the order still holds every level. With 10
    // levels, 2 of them tutorials, the win that makes L 10 rebuilds the order with 8 entries.
    // Later passes end at L = 18, 26 and so on, where (L - 10) % 8 is 0; at L = 12 the remainder
    // is 2 and the order stays.
    if (L != m) {
        if (m == 0) {
            // No order to count passes with. During the first pass the level manager restores
            // the authored order at the next load; after it the loop order is built now.
            if (L < totalLevelCount) return;
        } else if (!(L > 0 && (static_cast<long long>(L) - totalLevelCount) % m == 0)) {
            return;
        }
    }
    if (totalLevelCount <= 0) {
        platform::Log::Warning("GameManager: no level count is known yet; the level order is left as it is");
        return;
    }

    Scene::LevelList order = CreateLevelList();
    // The clamp keeps the erase below inside the list: a count of -1 skips nothing, and 12 of 10
    // becomes 10, which takes the warning branch.
    const auto skip = static_cast<std::size_t>(std::clamp(tutorialLevelCount, 0, totalLevelCount));
    if (skip >= order.levels.size()) {
        platform::Log::Warning("GameManager: the " + std::to_string(tutorialLevelCount) +
                               " tutorial levels leave no level to loop over; every level stays in the order");
    } else {
        order.levels.erase(order.levels.begin(), order.levels.begin() + static_cast<std::ptrdiff_t>(skip));
    }
    // Shuffled after the erase, so the tutorial levels are not mixed back into the loop.
    if (shuffle) Orbek::Extensions::ListExtension::Shuffle(order.levels);
    prefs->SetString("LevelList", order.ToJson());
}

STRONDEL_REGISTER(GameManager, "GameManager", platform::TypeKind::Component)
    .Method("Initialize", &GameManager::Initialize);

}  // namespace Orbek::Managers
