#pragma once

#include <vector>

#include "framework/boot/QoMonoBehaviour.h"
#include "platform/navigation/NavMeshHit.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Transform.h"

// Chooses where wave enemies and the boss appear: one of the authored candidate points that lies
// within 1 unit of the navigation mesh, at random. The candidates' positions are read at each
// request, so points that move with the player give places around the player wherever it is.
// Also chooses the door points of a level's closing spawn.
class SpawnPosAroundPlayer : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    std::vector<platform::Handle<platform::Transform>> SpawnPoses;
    platform::NavMeshHit hit;
    // The candidates that passed the mesh test at the last request.
    std::vector<platform::Handle<platform::Transform>> POSES;
    bool blocked = false;
    bool _turretmode = false;
    std::vector<platform::Handle<platform::Transform>> DoorPose;

    // Registers with the in-game manager.
    void OnSceneLoadComplete() override;
    // A random candidate on the mesh (its own position, not the mesh point); none, with a log
    // line, when no candidate is on the mesh.
    platform::Transform* GetAccuratePose();
    platform::Transform* GetRandom() { return GetAccuratePose(); }
    // A door point, uniformly; none, with a log line, when there is none.
    platform::Transform* GetRandomDoorPos();

private:
    // Reported once until a point is found again: every enemy of a step asks.
    bool reportedNoPoint_ = false;
};
