/*
 * Plays the assigned effect whenever a collider tagged Enemy enters; other colliders and an empty
 * effect handle are ignored.
 */
#include "weapons/CollideFX.h"

#include "platform/physics/Collider.h"
#include "platform/reflection/TypeBuilder.h"

void CollideFX::OnTriggerEnter(platform::Collider& other) {
    if (!other.CompareTag("Enemy")) return;
    if (platform::ParticleSystem* splash = splashFX.Get()) splash->Play();
}

STRONDEL_REGISTER(CollideFX, "CollideFX", platform::TypeKind::Component).Field("splashFX", &CollideFX::splashFX);
