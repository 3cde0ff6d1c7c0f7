/*
 * Registers the eleven GameState values with reflection under their own spelling, the same names
 * GameParameters::StateName returns, so a new state has to be added in both places.
 */
#include "play/GameState.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER_ENUM(GameState, "GameState")
    .Value("WelcomeMenu", GameState::WelcomeMenu)
    .Value("Intro", GameState::Intro)
    .Value("WaveWarning", GameState::WaveWarning)
    .Value("Playing", GameState::Playing)
    .Value("LevelUpPop", GameState::LevelUpPop)
    .Value("ChestUpPop", GameState::ChestUpPop)
    .Value("Outtro", GameState::Outtro)
    .Value("Fail", GameState::Fail)
    .Value("Win", GameState::Win)
    .Value("LevelUp", GameState::LevelUp)
    .Value("Pause", GameState::Pause);
