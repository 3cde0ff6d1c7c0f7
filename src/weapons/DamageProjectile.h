#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "skills/IncrementingProperty.h"

// Damages every enemy (or the boss) that enters it by its property's value, with an impact at
// itself, and flies on: one projectile can hit several enemies.
class DamageProjectile : public platform::Behaviour {
public:
    platform::Handle<IncrementingProperty> DamageAura;

    void OnTriggerEnter(platform::Collider& other) override;
};
