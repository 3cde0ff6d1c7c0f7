#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Transform.h"

// Makes an effect follow the player's position, never its turning: on the ground under the
// player (`navmesh`) or one unit above it. The player is the effect's parent at its first
// enabling; the effect then detaches and keeps that player for good.
class RotateSkill : public platform::Behaviour {
public:
    platform::Handle<platform::Transform> player;
    bool navmesh = false;

    void OnEnable() override;
    void OnUpdate() override;

private:
    void Follow();
};
