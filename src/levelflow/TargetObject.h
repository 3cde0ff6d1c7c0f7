#pragma once

#include "framework/boot/QoMonoBehaviour.h"
#include "levelflow/GamePanel.h"
#include "platform/objects/Handle.h"

// A level object that registers itself with the game panel when its level starts.
class TargetObject : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    platform::Handle<Orbek::Managers::Menu::GamePanel> ui;

    // The menu manager's game panel, else the one on the object named "World"; with neither the
    // error "No UIController component found" is logged and nothing is registered.
    void OnSceneLoadComplete() override;
};
