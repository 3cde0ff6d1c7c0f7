/*
 * Finds the life behind a touched collider and deals damage to it: the object's tag picks the
 * lookup, and a null result means no hit. Pools() and Bus() ask MainManager again at each call, so
 * no manager pointer is kept here between calls.
 */
#include "weapons/WeaponHits.h"

#include "enemies/EnemyBase.h"
#include "enemies/ILife.h"
#include "framework/boot/MainManager.h"
#include "platform/objects/SceneObject.h"
#include "platform/physics/Collider.h"

namespace WeaponHits {

Orbek::Managers::PoolingManager* Pools() {
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    return main ? main->PoolingManager() : nullptr;
}

Orbek::Managers::Events::EventManager* Bus() { return Orbek::Managers::MainManager::ExistingBus(); }

ILife* EnemyLifeOf(platform::SceneObject& object) { return object.GetComponent<Orbek::Strondel::EnemyBase>(); }

ILife* BossLifeOf(platform::SceneObject& object) {
    // The boss is whatever life its object carries; enemies' shells are not bosses.
    ILife* life = object.GetComponent<ILife>();
    // An EnemyBase found here counts as no boss; a null life passes through the cast and comes
    // back null.
    return dynamic_cast<Orbek::Strondel::EnemyBase*>(life) ? nullptr : life;
}

bool DamageTouched(platform::Collider& other, float damage, bool bossToo) {
    platform::SceneObject& object = other.gameObject();
    ILife* life = nullptr;
    if (object.CompareTag("Enemy")) {
        life = EnemyLifeOf(object);
    } else if (bossToo && object.CompareTag("Boss")) {
        life = BossLifeOf(object);
    }
    if (!life) return false;
    life->GetDamage(damage);
    return true;
}

}  // namespace WeaponHits
