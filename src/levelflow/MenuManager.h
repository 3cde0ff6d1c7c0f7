#pragma once

#include "levelflow/GamePanel.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

namespace Orbek::Managers {

// Owns the game, win, fail and loading panels. Its panel logic arrives with the menus; for now it
// takes part in the start-up order and holds the game panel.
class MenuManager : public platform::Behaviour {
public:
    platform::Handle<Menu::GamePanel> gamePanel;

    Menu::GamePanel* GamePanel() const { return gamePanel.Get(); }

    void Initialize();
    bool IsInitialized() const { return initialized_; }

private:
    bool initialized_ = false;
};

}  // namespace Orbek::Managers
