#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

class TurretScripts;

// The main turret's bullet: flies straight along its forward axis, deals 1 damage to the first
// enemy or boss whose collider it enters, leaves an impact there and goes back to its pool; one
// that hits nothing goes back after kLifetime seconds of game time.
class TurretProjectile : public platform::Behaviour {
public:
    static constexpr float kDamage = 1.0f;
    static constexpr float kLifetime = 2.0f;

    float bulletSpeed = 15.0f;  // units per second
    // The turret that fired it, told of the kills it makes.
    platform::Handle<TurretScripts> shooter;

    void OnEnable() override;
    void OnUpdate() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void DisableOBJ();

private:
    void Impact();
};
