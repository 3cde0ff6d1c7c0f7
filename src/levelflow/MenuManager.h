#pragma once

#include "levelflow/GamePanel.h"
#include "levelflow/LoadingPanel.h"
#include "levelflow/PanelManager.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/ui/UiText.h"

namespace Orbek::Managers {

// Owns the game, win, fail and loading panels and switches between them on the level events:
// the first outcome of a level hides the game panel and shows the fail or win panel after its
// authored delay; a level change closes the circle over the screen and opens it when the new
// level is in place.
class MenuManager : public platform::Behaviour {
public:
    platform::Handle<Menu::GamePanel> gamePanel;
    platform::Handle<Menu::LoadingPanel> loadingPanel;
    platform::Handle<Menu::PanelManager> failPanel;
    platform::Handle<Menu::PanelManager> successPanel;
    platform::Handle<platform::SceneObject> tutorial;
    platform::Handle<platform::SceneObject> incBuyPanel;
    platform::Handle<platform::SceneObject> Joystick;
    platform::Handle<platform::UiText> StartingSkillText;
    bool youWin = false;
    bool gameOver = false;

    Menu::GamePanel* GamePanel() const { return gamePanel.Get(); }
    Menu::PanelManager* FailPanel() const { return failPanel.Get(); }
    Menu::PanelManager* SuccessPanel() const { return successPanel.Get(); }

    void OnAwake() override;
    void Initialize();
    bool IsInitialized() const { return isInitialized; }

    static constexpr float kPostRestartDelay = 0.5f;

private:
    void LevelStart(Events::EventArgs* args);
    void LevelSuccess(Events::EventArgs* args);
    void LevelFail(Events::EventArgs* args);
    void LevelRestart(Events::EventArgs* args);
    void LevelFinish(Events::EventArgs* args);
    void LoadingStart(Events::EventArgs* args);
    void LoadingFinish(Events::EventArgs* args);
    void LevelLoaded(Events::EventArgs* args);
    platform::Routine PostLevelRestart();
    void SwapToOutcome(const platform::Handle<Menu::PanelManager>& outcome);

    bool isInitialized = false;
};

}  // namespace Orbek::Managers
