#pragma once

#include "framework/QoMonoBehaviour.h"

// Runs the waves of the current level. Its waves arrive with the level play; for now it holds
// whether the boss has been created, which the in-game manager reads.
class WaveExecutor : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    bool bossSpawned = false;

    void OnSceneLoadComplete() override {}
};
