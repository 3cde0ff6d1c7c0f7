#pragma once

#include "platform/objects/Behaviour.h"

// The pause and play buttons: stop and restart game time, and tell the level's in-game manager.
class PauseController : public platform::Behaviour {
public:
    void Pause();
    void OnPlay();
};
