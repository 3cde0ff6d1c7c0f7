#pragma once

#include "framework/events/EventArgs.h"
#include "play/GameState.h"

// The state that was left; listeners read the new one from the game parameters.
class GameStateArg : public Orbek::Managers::Events::EventArgs {
public:
    explicit GameStateArg(GameState old) : oldState(old) {}

    GameState oldState;
};
