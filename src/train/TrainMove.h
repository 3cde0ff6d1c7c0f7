#pragma once

#include "framework/boot/QoMonoBehaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"

namespace platform {
class Collider;
}
namespace Orbek::Managers::Events {
class EventArgs;
}

// Rolls the train along its own local -Y at `speed` units per second, and stops it while an
// unbuilt craft station's volume holds it: a station turns solid when it is built, which ends the
// overlap, and the train rolls on at the next frame. Saves and restores its position with the
// level snapshot, putting the player beside it (at `Dumppos`) on a restore.
class TrainMove : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    float speed = 3.0f;
    bool canmove = true;
    // Turret mode is on; the movement does not depend on it.
    bool playerin = false;
    platform::Handle<platform::Transform> Dumppos;
    platform::Handle<platform::SceneObject> Player;

    // Stored positions beyond this distance from the origin are not a snapshot this game wrote.
    static constexpr float kStoredPositionLimit = 100000.0f;

    void OnStart() override;
    void OnSceneLoadComplete() override {}
    void OnUpdate() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    void TurretOn(Orbek::Managers::Events::EventArgs* args);
    void TurretOff(Orbek::Managers::Events::EventArgs* args);
    void SavePos(Orbek::Managers::Events::EventArgs* args);
    void LoadPos(Orbek::Managers::Events::EventArgs* args);
};
