#pragma once

#include "framework/QoMonoBehaviour.h"

// Switches the level's virtual cameras. Its cameras arrive with the camera control; for now it is
// the type the in-game manager refers to.
class VcamController : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    void OnSceneLoadComplete() override {}
};
