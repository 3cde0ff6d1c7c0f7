#pragma once

#include <cstdint>

// The phase of play a level is in; changed only through the game parameters' SetGameState.
enum class GameState : std::int32_t {
    WelcomeMenu = 0,
    Intro = 1,
    WaveWarning = 2,
    Playing = 3,
    LevelUpPop = 4,
    ChestUpPop = 5,
    Outtro = 6,
    Fail = 7,
    Win = 8,
    LevelUp = 9,
    Pause = 10,
};
