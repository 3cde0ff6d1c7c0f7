#include "weapons/DamageProjectile.h"

#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/reflection/TypeBuilder.h"
#include "pooling/PoolingManager.h"
#include "weapons/WeaponHits.h"

void DamageProjectile::OnTriggerEnter(platform::Collider& other) {
    if (!DamageAura) return;
    if (!WeaponHits::DamageTouched(other, DamageAura->GetValue(), true)) return;
    if (auto* pools = WeaponHits::Pools()) {
        pools->GetGameObjectById(PoolID::BulletImpact, transform().position(), transform().rotation());
    }
}

STRONDEL_REGISTER(DamageProjectile, "DamageProjectile", platform::TypeKind::Component)
    .Field("DamageAura", &DamageProjectile::DamageAura);
