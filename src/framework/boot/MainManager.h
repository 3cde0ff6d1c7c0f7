#pragma once

#include <memory>
#include <string>

#include "framework/boot/MonoSingleton.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"

// The managers are only named here; a file that uses one includes its header.
class AssetManager;
class EditorGameSettings;
class ShopManager;

namespace Orbek::Strondel {
class InGameManager;
}

namespace Orbek::Managers {
class AudioManager;
class CurrencyManager;
class GameManager;
class MenuManager;
class PoolingManager;
class SDKManager;
class SettingsManager;
namespace Events {
class EventManager;
}
}  // namespace Orbek::Managers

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

    Orbek::Managers::MenuManager* MenuManager() const;
    void SetMenuManager(Orbek::Managers::MenuManager* manager);
    Orbek::Managers::GameManager* GameManager() const;
    Orbek::Managers::CurrencyManager* CurrencyManager() const;
    Events::EventManager* EventManager() const { return eventManager.get(); }
    ::AssetManager* AssetManager() const;
    ::ShopManager* ShopManager() const;
    Orbek::Managers::SDKManager* SdkManager() const;
    Orbek::Managers::SettingsManager* SettingsManager() const;
    const std::string& LastLoadedScene() const { return lastLoadedScene; }
    void SetLastLoadedScene(std::string scene) { lastLoadedScene = std::move(scene); }
    platform::SceneObject* LastLoadedScenePrefab() const { return lastLoadedScenePrefab.Get(); }
    void SetLastLoadedScenePrefab(platform::SceneObject* prefab) { lastLoadedScenePrefab = prefab; }
    ::EditorGameSettings* EditorGameSettings() const;
    Orbek::Managers::PoolingManager* PoolingManager() const;
    Orbek::Managers::AudioManager* AudioManager() const;

    MainManager();
    ~MainManager() override;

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
