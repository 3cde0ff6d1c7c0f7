#pragma once

#include <vector>

#include "framework/boot/QoMonoBehaviour.h"
#include "platform/cameras/CameraBrain.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/objects/Handle.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

// Switches the level's virtual cameras on ChangeCam (exactly one live, the brain blends to it) and
// runs the short camera moves of the level's opening, skill upgrades, rescued fighters and the
// finish. Camera numbers: 0 opening, 1 gameplay, 2 turret and upgrade, 3 finish, 4 wagon.
//
// Its waits run in real time and belong to it alone: DirectStart cancels only these, never the
// rest of the game's tweens and delayed calls.
class VcamController : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    platform::Handle<platform::CameraBrain> CamBrain;
    std::vector<platform::Handle<platform::VirtualCamera>> Vcams;
    bool beenwhile = false;

    void OnStart() override;
    void OnUpdate() override;
    void OnSceneLoadComplete() override;

    void ChangeCamera(Orbek::Managers::Events::EventArgs* args);
    void FinCam(Orbek::Managers::Events::EventArgs* args);
    void UpgradeCam(Orbek::Managers::Events::EventArgs* args);
    void WagonCam(Orbek::Managers::Events::EventArgs* args);
    // A saved game was loaded: the opening is skipped.
    void DirectStart();

    static constexpr float kBeenWhileAfter = 3.0f;
    static constexpr float kOpeningSwitchAfter = 3.56f;

private:
    void SetBlend(float seconds);
    void ShowTutorial();
};
