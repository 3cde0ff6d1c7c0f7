#include "weapons/TurretProjectile.h"

#include "enemies/BossBase.h"
#include "enemies/EnemyBase.h"
#include "framework/boot/MainManager.h"
#include "platform/loop/Time.h"
#include "platform/objects/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/reflection/TypeBuilder.h"
#include "pooling/PoolingManager.h"
#include "weapons/TurretScripts.h"

void TurretProjectile::OnEnable() {
    // A pooled bullet put away by the level's end still has its last timeout pending.
    CancelCalls("DisableOBJ");
    const platform::Handle<TurretProjectile> self(this);
    CallAfter(kLifetime, "DisableOBJ", [self] {
        if (TurretProjectile* bullet = self.Get()) bullet->DisableOBJ();
    });
}

void TurretProjectile::OnUpdate() {
    transform().Translate(glm::vec3(0.0f, 0.0f, bulletSpeed * platform::Time::DeltaTime()));
}

void TurretProjectile::OnTriggerEnter(platform::Collider& other) {
    // Two colliders entered in one step: the first one took the bullet.
    if (!gameObject().activeInHierarchy()) return;
    platform::SceneObject& hit = other.gameObject();
    if (hit.CompareTag("Enemy")) {
        // A collider tagged "Enemy" without an enemy on its object (a part of a model) is passed by.
        if (auto* enemy = hit.GetComponent<Orbek::Strondel::EnemyBase>()) {
            const bool alive = !enemy->IsDead();
            enemy->GetDamage(kDamage);
            if (alive && enemy->IsDead()) {
                if (TurretScripts* turret = shooter.Get()) turret->CountKill();
            }
            Impact();
        }
    }
    if (!isActiveAndEnabled()) return;
    if (hit.CompareTag("Boss")) {
        if (auto* boss = hit.GetComponent<Orbek::Strondel::BossBase>()) {
            boss->GetDamage(kDamage);
            Impact();
        }
    }
}

void TurretProjectile::Impact() {
    CancelCalls("DisableOBJ");
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    if (Orbek::Managers::PoolingManager* pools = main ? main->PoolingManager() : nullptr) {
        pools->GetGameObjectById(PoolID::BulletImpact, transform().position(), transform().rotation());
    }
    DisableOBJ();
}

void TurretProjectile::DisableOBJ() { gameObject().SetActive(false); }

STRONDEL_REGISTER(TurretProjectile, "TurretProjectile", platform::TypeKind::Component)
    .Field("bulletSpeed", &TurretProjectile::bulletSpeed)
    .Method("DisableOBJ", &TurretProjectile::DisableOBJ);
