#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "platform/loop/Routine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/SceneObject.h"
#include "play/XPGainArgs.h"

// An experience pickup that flies to the player once the player is closer than the game
// parameters' collectFlyDistance, the same flight as FlyCollect, and grants one point of
// experience on arrival. Its detector starts whenever it is enabled.
class FlyCollectXP : public platform::Behaviour {
public:
    glm::vec3 tempVel{0.0f};
    float flystart = -1.0f;
    float progress = 0.0f;
    std::unique_ptr<XPGainArgs> XPargs;

    float collectDistance() const;
    // The player, or none.
    platform::SceneObject* Collector() const;
    // Straight-line 3D distance to the player; infinite without a player.
    float distanceToPlayer() const;
    // Raises OnXPPickUp with an Amount of 1, whatever it is given.
    void gainXP(float amount);

    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Routine Detector();
};
