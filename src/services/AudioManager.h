#pragma once

#include "platform/objects/Behaviour.h"

namespace Orbek::Managers {

// Plays the game's short sound effects.
class AudioManager : public platform::Behaviour {
public:
    void Initialize();
};

}  // namespace Orbek::Managers
