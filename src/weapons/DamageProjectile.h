#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "skills/IncrementingProperty.h"

// Damages every enemy (or the boss) that enters it by its property's value, with an impact at
// itself, and flies on: one projectile can hit several enemies. With a `speed` it flies along its
// own forward axis, as the side guns' bullets do (they get no spawn record, so nothing else would
// move them); at 0 it stays where it is put, as a field's damage carrier does.
class DamageProjectile : public platform::Behaviour {
public:
    platform::Handle<IncrementingProperty> DamageAura;
    // Units per second along its forward axis.
    float speed = 0.0f;

    void OnUpdate() override;
    void OnTriggerEnter(platform::Collider& other) override;
};
