#pragma once

#include "framework/QoMonoBehaviour.h"

// Chooses where enemies and the boss appear. Its choice arrives with the level play; for now it
// is the type the in-game manager refers to.
class SpawnPosAroundPlayer : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    void OnSceneLoadComplete() override {}
};
