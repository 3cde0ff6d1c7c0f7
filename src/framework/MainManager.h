#pragma once

#include <memory>
#include <string>

#include "currency/CurrencyManager.h"
#include "framework/AssetManager.h"
#include "framework/EditorGameSettings.h"
#include "framework/MonoSingleton.h"
#include "framework/ShopManager.h"
#include "framework/events/EventManager.h"
#include "levelflow/GameManager.h"
#include "levelflow/MenuManager.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "pooling/PoolingManager.h"
#include "services/AudioManager.h"
#include "services/SDKManager.h"
#include "services/SettingsManager.h"

namespace Orbek::Strondel {
class InGameManager;
}

namespace Orbek::Managers {

// The one object that lives for the whole run, in the manager scene. It holds every manager and
// the event bus, starts the managers in a fixed order and asks for the first level. Every
// reference is weak: a manager that is gone reads as none.
class MainManager : public Orbek::Utility::MonoSingleton<MainManager> {
public:
    platform::Handle<Orbek::Managers::MenuManager> menuManager;
    platform::Handle<::EditorGameSettings> editorGameSettings;
    platform::Handle<Orbek::Managers::GameManager> gameManager;
    platform::Handle<Orbek::Managers::CurrencyManager> currencyManager;
    std::unique_ptr<Events::EventManager> eventManager;
    platform::Handle<::AssetManager> assetManager;
    platform::Handle<::ShopManager> shopManager;
    platform::Handle<Orbek::Managers::SDKManager> sdkManager;
    platform::Handle<Orbek::Managers::SettingsManager> settingsManager;
    platform::Handle<Orbek::Managers::PoolingManager> poolingManager;
    platform::Handle<Orbek::Managers::AudioManager> audioManager;
    std::string lastLoadedScene;
    platform::Handle<platform::SceneObject> lastLoadedScenePrefab;
    platform::Handle<Orbek::Strondel::InGameManager> IGM;

    Orbek::Managers::MenuManager* MenuManager() const { return menuManager.Get(); }
    void SetMenuManager(Orbek::Managers::MenuManager* manager) { menuManager = manager; }
    Orbek::Managers::GameManager* GameManager() const { return gameManager.Get(); }
    Orbek::Managers::CurrencyManager* CurrencyManager() const { return currencyManager.Get(); }
    Events::EventManager* EventManager() const { return eventManager.get(); }
    ::AssetManager* AssetManager() const { return assetManager.Get(); }
    ::ShopManager* ShopManager() const { return shopManager.Get(); }
    Orbek::Managers::SDKManager* SdkManager() const { return sdkManager.Get(); }
    Orbek::Managers::SettingsManager* SettingsManager() const { return settingsManager.Get(); }
    const std::string& LastLoadedScene() const { return lastLoadedScene; }
    void SetLastLoadedScene(std::string scene) { lastLoadedScene = std::move(scene); }
    platform::SceneObject* LastLoadedScenePrefab() const { return lastLoadedScenePrefab.Get(); }
    void SetLastLoadedScenePrefab(platform::SceneObject* prefab) { lastLoadedScenePrefab = prefab; }
    ::EditorGameSettings* EditorGameSettings() const { return editorGameSettings.Get(); }
    Orbek::Managers::PoolingManager* PoolingManager() const { return poolingManager.Get(); }
    Orbek::Managers::AudioManager* AudioManager() const { return audioManager.Get(); }

    // The main manager of the loaded scenes, or none; unlike Instance() it never creates one, for
    // callers to whom a main manager made on the spot would start a second run.
    static MainManager* Existing();
    // Its event bus, or none when there is no main manager or it has no bus yet.
    static Events::EventManager* ExistingBus();

    // Loads the editor settings, sets the frame rate and initialises.
    void OnAwake() override;
    // Starts the managers in their fixed order, then loads "LevelLoaderScene" additively. A run is
    // initialised once: a second call (the boot scene's unloader makes one) does nothing.
    void Initialize();
    bool IsInitialized() const { return initialized_; }
    // Unloads the named scene one second (game time) later.
    void UnloadScene(std::string sceneName);

private:
    platform::Routine UnloadAfterOneSecond(std::string sceneName);

    bool initialized_ = false;
};

}  // namespace Orbek::Managers
