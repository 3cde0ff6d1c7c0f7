#pragma once

#include "platform/objects/Behaviour.h"

namespace Orbek::Managers {

// Reacts to the level events (loaded, success, finish, restart). Its level logic arrives with the
// level flow; for now it takes part in the start-up order.
class GameManager : public platform::Behaviour {
public:
    void Initialize();
    bool IsInitialized() const { return initialized_; }

private:
    bool initialized_ = false;
};

}  // namespace Orbek::Managers
