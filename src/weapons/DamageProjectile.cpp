/*
 * Moves along its facing each frame and answers trigger entries with damage, then with a pooled
 * impact effect. Nothing in it deactivates the projectile, so ending its flight is up to other
 * code.
 */
#include "weapons/DamageProjectile.h"

#include "platform/loop/Time.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/reflection/TypeBuilder.h"
#include "pooling/PoolingManager.h"
#include "weapons/WeaponHits.h"

void DamageProjectile::OnUpdate() {
    if (speed == 0.0f) return;
    // Scaled by frame time: a speed of 20 over 0.02 s moves it 0.4 units.
    transform().SetPosition(transform().position() + transform().forward() * (speed * platform::Time::DeltaTime()));
}

void DamageProjectile::OnTriggerEnter(platform::Collider& other) {
    if (!DamageAura) return;
    // No impact appears unless DamageTouched reports a hit.
    if (!WeaponHits::DamageTouched(other, DamageAura->GetValue(), true)) return;
    if (auto* pools = WeaponHits::Pools()) {
        pools->GetGameObjectById(PoolID::BulletImpact, transform().position(), transform().rotation());
    }
}

STRONDEL_REGISTER(DamageProjectile, "DamageProjectile", platform::TypeKind::Component)
    .Field("DamageAura", &DamageProjectile::DamageAura)
    .Field("speed", &DamageProjectile::speed);
