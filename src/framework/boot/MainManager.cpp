/*
 * Boots the run. OnAwake checks that a settings asset can be loaded, sets the frame pacing and
 * calls Initialize, which finds the menu manager, creates the event bus, initialises the managers
 * one after another and then requests the level loader scene. The manager accessors read weak
 * handles, so their callers must be ready for null. The event bus is the exception: it is owned
 * here and lives as long as this object holds it.
 */
#include "framework/boot/MainManager.h"

#include "currency/CurrencyManager.h"
#include "framework/boot/AssetManager.h"
#include "framework/boot/EditorGameSettings.h"
#include "framework/boot/ShopManager.h"
#include "framework/events/EventManager.h"
#include "levelflow/GameManager.h"
#include "levelflow/MenuManager.h"
#include "play/InGameManager.h"
#include "pooling/PoolingManager.h"
#include "services/AudioManager.h"
#include "services/SDKManager.h"
#include "services/SettingsManager.h"

#include "platform/base/Log.h"
#include "platform/content/ContentLibrary.h"
#include "platform/loop/Application.h"
#include "platform/loop/Engine.h"
#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers {
namespace {

// One start-up step: logged, skipped with an error when its manager is missing, and contained so
// one faulty manager does not keep the others from starting.
template <class M>
void Step(MainManager& main, const char* name, M* manager) {
    if (!manager) {
        platform::Log::Error(std::string("MainManager: no ") + name + " is set; skipping its initialisation");
        return;
    }
    platform::Log::Info(std::string("MainManager: initialising ") + name);
    platform::Engine::Contain(&main, name, [manager] { manager->Initialize(); });
}

}  // namespace

// The constructor and destructor are defined here because the header only forward-declares
// EventManager, and unique_ptr needs the complete type to delete it.
MainManager::MainManager() = default;
MainManager::~MainManager() = default;

MenuManager* MainManager::MenuManager() const { return menuManager.Get(); }
// Within the class, the plain name MenuManager means the accessor, so the parameter type has to be
// written with its namespace.
void MainManager::SetMenuManager(Orbek::Managers::MenuManager* manager) { menuManager = manager; }
GameManager* MainManager::GameManager() const { return gameManager.Get(); }
CurrencyManager* MainManager::CurrencyManager() const { return currencyManager.Get(); }
::AssetManager* MainManager::AssetManager() const { return assetManager.Get(); }
::ShopManager* MainManager::ShopManager() const { return shopManager.Get(); }
SDKManager* MainManager::SdkManager() const { return sdkManager.Get(); }
SettingsManager* MainManager::SettingsManager() const { return settingsManager.Get(); }
::EditorGameSettings* MainManager::EditorGameSettings() const { return editorGameSettings.Get(); }
PoolingManager* MainManager::PoolingManager() const { return poolingManager.Get(); }
AudioManager* MainManager::AudioManager() const { return audioManager.Get(); }

// The qualified call reaches the base class version; a bare Existing() would call this function
// again without end.
MainManager* MainManager::Existing() { return MonoSingleton::Existing(); }

Events::EventManager* ExistingBus() { return MainManager::ExistingBus(); }

Events::EventManager* MainManager::ExistingBus() {
    MainManager* main = Existing();
    return main ? main->eventManager.get() : nullptr;
}

void MainManager::OnAwake() {
    // A missing content library gives the same empty list as a folder without settings, so both
    // end in the error below.
    platform::ContentLibrary* content = platform::ContentLibrary::Current();
    const auto settings =
        content ? content->LoadAll<::EditorGameSettings>("Managers") : std::vector<::EditorGameSettings*>{};
    if (settings.empty()) {
        platform::Log::Error("MainManager: no EditorGameSettings in the resources folder \"Managers\"; start-up stops");
        // Leaving here keeps initialized_ false and the event bus null, so a later call to
        // Initialize still runs the whole start-up.
        return;
    }
    platform::Application::SetTargetFrameRate(60);
    platform::Application::SetVSyncCount(0);
    Initialize();
}

void MainManager::Initialize() {
    if (initialized_) {
        platform::Log::Info("MainManager: already initialised; the run keeps its managers and its event bus");
        return;
    }
    // Set before any manager starts, so a manager that calls Initialize again during its own
    // start-up meets the check above instead of restarting the sequence.
    initialized_ = true;
    platform::Engine& engine = platform::Engine::Require();
    // When no menu manager is found the handle reads as null, and its step below is skipped with
    // an error.
    menuManager = engine.scenes().FindObjectOfType<Orbek::Managers::MenuManager>();

    platform::Log::Info("MainManager: initialising EventManager");
    // The bus is made before the first step so that managers can already get it while they
    // initialise. It does not go through Step, so an exception here leaves Initialize before any
    // manager has started.
    eventManager = std::make_unique<Events::EventManager>();
    eventManager->Initialize();

    // Each step returns before the next begins, so a manager can rely on those above it having had
    // their turn, though one that was missing or failed may not be ready. ShopManager has no step
    // because it has no operations.
    Step(*this, "AssetManager", assetManager.Get());
    Step(*this, "CurrencyManager", currencyManager.Get());
    Step(*this, "MenuManager", menuManager.Get());
    Step(*this, "SDKManager", sdkManager.Get());
    Step(*this, "SettingsManager", settingsManager.Get());
    Step(*this, "PoolingManager", poolingManager.Get());
    Step(*this, "AudioManager", audioManager.Get());
    Step(*this, "GameManager", gameManager.Get());

    platform::Log::Info("MainManager: loading LevelLoaderScene");
    // Requested last, after the managers have had their turn. Additive mode keeps the manager
    // scene, and this object with it, loaded.
    engine.scenes().LoadSceneAsync("LevelLoaderScene", platform::LoadSceneMode::Additive);
}

void MainManager::UnloadScene(std::string sceneName) { StartRoutine(UnloadAfterOneSecond(std::move(sceneName))); }

// The name is taken by value because the coroutine outlives the call; a reference could dangle by
// the time the wait ends.
platform::Routine MainManager::UnloadAfterOneSecond(std::string sceneName) {
    co_await platform::WaitSeconds{1.0f};
    platform::Engine::Require().scenes().UnloadSceneAsync(sceneName);
}

// The event bus and the last loaded scene are not registered, as they are set while the game runs.
STRONDEL_REGISTER(MainManager, "MainManager", platform::TypeKind::Component)
    .Field("menuManager", &MainManager::menuManager)
    .Field("editorGameSettings", &MainManager::editorGameSettings)
    .Field("gameManager", &MainManager::gameManager)
    .Field("currencyManager", &MainManager::currencyManager)
    .Field("assetManager", &MainManager::assetManager)
    .Field("shopManager", &MainManager::shopManager)
    .Field("sdkManager", &MainManager::sdkManager)
    .Field("settingsManager", &MainManager::settingsManager)
    .Field("poolingManager", &MainManager::poolingManager)
    .Field("audioManager", &MainManager::audioManager)
    .Method("Initialize", &MainManager::Initialize)
    .Method("UnloadScene", &MainManager::UnloadScene);

}  // namespace Orbek::Managers
