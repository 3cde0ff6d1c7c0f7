/*
 * Turns level events from the event bus into panel changes, once Initialize has set up the panels
 * and registered the listeners. The first success or failure sets youWin or gameOver, which blocks
 * any later outcome until LevelStart clears both, and a delayed callback then swaps the game panel
 * for the outcome panel. Restart and finish share one routine that brings the game panel back
 * after a short wait. Panels and objects are reached through handles checked at each use, so an
 * unassigned one is skipped.
 */
#include "levelflow/MenuManager.h"

#include <string>

#include "framework/boot/EditorGameSettings.h"
#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/Listener.h"
#include "framework/timers/Delayer.h"
#include "platform/base/Log.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/store/Prefs.h"

namespace Orbek::Managers {

using Events::EventArgs;
using Events::Listener;

namespace {

void SetShown(const platform::Handle<platform::SceneObject>& object, bool shown) {
    if (platform::SceneObject* o = object.Get()) o->SetActive(shown);
}

void ShowRestart(const platform::Handle<Menu::GamePanel>& panel, bool shown) {
    if (Menu::GamePanel* game = panel.Get()) SetShown(game->restartButton, shown);
}

// Null when there is no main manager or it has no settings; the outcome handlers then use a delay
// of 0.
const ::EditorGameSettings* Settings() {
    MainManager* main = MainManager::Existing();
    return main ? main->EditorGameSettings() : nullptr;
}

}  // namespace

void MenuManager::OnAwake() { SetShown(tutorial, false); }

// Runs its setup once: a repeated call returns early, so no listener is registered twice. Without
// a bus it returns before isInitialized is set, so a later call can still complete the setup.
void MenuManager::Initialize() {
    if (isInitialized) return;
    MainManager* main = MainManager::Existing();
    Events::EventManager* bus = main ? main->EventManager() : nullptr;
    if (!bus) {
        platform::Log::Error("MenuManager: no event bus; the panels do not follow the game");
        return;
    }
    // The game panel registers its listeners before the menu manager's.
    if (Menu::GamePanel* game = gamePanel.Get()) game->Initialize();
    if (Menu::PanelManager* fail = failPanel.Get()) fail->Initialize();
    if (Menu::PanelManager* win = successPanel.Get()) win->Initialize();
    if (Menu::LoadingPanel* loading = loadingPanel.Get()) loading->Initialize();
    bus->Register(EventTypes::LevelStart, Listener::Of<&MenuManager::LevelStart>(this));
    bus->Register(EventTypes::LevelSuccess, Listener::Of<&MenuManager::LevelSuccess>(this));
    bus->Register(EventTypes::LevelFail, Listener::Of<&MenuManager::LevelFail>(this));
    bus->Register(EventTypes::LevelRestart, Listener::Of<&MenuManager::LevelRestart>(this));
    bus->Register(EventTypes::LevelFinish, Listener::Of<&MenuManager::LevelFinish>(this));
    bus->Register(EventTypes::LoadSceneStart, Listener::Of<&MenuManager::LoadingStart>(this));
    bus->Register(EventTypes::LoadSceneFinish, Listener::Of<&MenuManager::LoadingFinish>(this));
    bus->Register(EventTypes::LevelLoaded, Listener::Of<&MenuManager::LevelLoaded>(this));
    isInitialized = true;
}

// The stored index counts from 0 and the labels from 1: a stored 4 shows "5" and "6". With no
// store or no saved value they show "1" and "2".
void MenuManager::LevelLoaded(EventArgs*) {
    // In 64 bits: a store saturated at the largest int still shows its next two numbers.
    const long long level = platform::Prefs::Current() ? platform::Prefs::Current()->GetInt("Level", 0) : 0;
    if (Menu::GamePanel* game = gamePanel.Get()) {
        if (platform::UiText* text = game->levelText.Get()) text->SetText(std::to_string(level + 1));
        if (platform::UiText* text = game->nextLevelText.Get()) text->SetText(std::to_string(level + 2));
    }
    // A new level: the outcome panels' buttons may act again.
    if (Menu::PanelManager* fail = failPanel.Get()) fail->ReleasePress();
    if (Menu::PanelManager* win = successPanel.Get()) win->ReleasePress();
}

// Clearing both flags here lets the new level report an outcome; until this event, LevelFail and
// LevelSuccess return early.
void MenuManager::LevelStart(EventArgs*) {
    ShowRestart(gamePanel, true);
    SetShown(tutorial, false);
    youWin = false;
    gameOver = false;
}

// A missing outcome panel does not stop the game panel from being hidden.
void MenuManager::SwapToOutcome(const platform::Handle<Menu::PanelManager>& outcome) {
    if (Menu::GamePanel* game = gamePanel.Get()) game->Disappear();
    if (Menu::PanelManager* panel = outcome.Get()) panel->Appear(nullptr);
}

// The flag is set at once, not when the panel appears, so a success arriving during the delay is
// ignored and cannot bring up a second panel.
void MenuManager::LevelFail(EventArgs*) {
    platform::Log::Info("Fail");
    if (youWin || gameOver) return;
    gameOver = true;
    ShowRestart(gamePanel, false);
    const ::EditorGameSettings* settings = Settings();
    // The callback runs after this handler has returned, so it holds a handle and looks the
    // manager up again instead of keeping a raw pointer.
    platform::Handle<MenuManager> self = this;
    Orbek::Utility::Delayer::Delay(*this, settings ? settings->failPanelAppearTime : 0.0f, [self] {
        if (MenuManager* menu = self.Get()) menu->SwapToOutcome(menu->failPanel);
    });
}

void MenuManager::LevelSuccess(EventArgs*) {
    platform::Log::Info("Success");
    if (youWin || gameOver) return;
    youWin = true;
    ShowRestart(gamePanel, false);
    const ::EditorGameSettings* settings = Settings();
    platform::Handle<MenuManager> self = this;
    Orbek::Utility::Delayer::Delay(*this, settings ? settings->successPanelAppearTime : 0.0f, [self] {
        MenuManager* menu = self.Get();
        if (!menu) return;
        menu->SwapToOutcome(menu->successPanel);
        // Shown together with the win panel, after the same delay; PostLevelRestart hides it
        // again.
        SetShown(menu->incBuyPanel, true);
    });
}

void MenuManager::LevelFinish(EventArgs* args) {
    SetShown(tutorial, false);
    LevelRestart(args);
}

// The handler returns at once; the panel changes happen later, in the routine.
void MenuManager::LevelRestart(EventArgs*) { StartRoutine(PostLevelRestart()); }

// Both outcome panels are told to disappear, whichever was shown, before the game panel fades back
// in. The youWin and gameOver flags are left as they are, for LevelStart to clear.
platform::Routine MenuManager::PostLevelRestart() {
    co_await platform::WaitSeconds{kPostRestartDelay};
    SetShown(incBuyPanel, false);
    if (Menu::PanelManager* fail = failPanel.Get()) fail->Disappear();
    if (Menu::PanelManager* win = successPanel.Get()) win->Disappear();
    if (Menu::GamePanel* game = gamePanel.Get()) game->Appear(nullptr);
}

// The arguments are passed on untouched because the loading panel reads from them whether its
// close finishes the level or restarts it.
void MenuManager::LoadingStart(EventArgs* args) {
    if (Menu::LoadingPanel* loading = loadingPanel.Get()) loading->Appear(args);
}

void MenuManager::LoadingFinish(EventArgs*) {
    if (Menu::LoadingPanel* loading = loadingPanel.Get()) loading->Disappear();
    // The opening cancels a close still under way, and with it the restart the game panel's button
    // asked for: the button may be pressed again.
    if (Menu::GamePanel* game = gamePanel.Get()) game->ReleaseRestart();
}

STRONDEL_REGISTER(MenuManager, "MenuManager", platform::TypeKind::Component)
    .Field("gamePanel", &MenuManager::gamePanel)
    .Field("loadingPanel", &MenuManager::loadingPanel)
    .Field("failPanel", &MenuManager::failPanel)
    .Field("successPanel", &MenuManager::successPanel)
    .Field("tutorial", &MenuManager::tutorial)
    .Field("incBuyPanel", &MenuManager::incBuyPanel)
    .Field("Joystick", &MenuManager::Joystick)
    .Field("StartingSkillText", &MenuManager::StartingSkillText)
    .Method("Initialize", &MenuManager::Initialize);

}  // namespace Orbek::Managers
