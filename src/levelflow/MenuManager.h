#pragma once

#include "platform/objects/Behaviour.h"

namespace Orbek::Managers {

// Owns the game, win, fail and loading panels. Its panel logic arrives with the menus; for now it
// takes part in the start-up order.
class MenuManager : public platform::Behaviour {
public:
    void Initialize();
    bool IsInitialized() const { return initialized_; }

private:
    bool initialized_ = false;
};

}  // namespace Orbek::Managers
