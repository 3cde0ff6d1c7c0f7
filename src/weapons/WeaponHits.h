#pragma once

#include <string_view>

namespace platform {
class Collider;
class SceneObject;
}  // namespace platform
namespace Orbek::Managers {
class PoolingManager;
namespace Events {
class EventManager;
}
}  // namespace Orbek::Managers
class ILife;

// What the weapons share: reaching the pools and the bus, and dealing a hit to what they touch.
namespace WeaponHits {

// The pools and the bus of the run, or none (a weapon then skips its effect or its raise).
Orbek::Managers::PoolingManager* Pools();
Orbek::Managers::Events::EventManager* Bus();

// A collider tagged "Enemy" takes `damage` through its EnemyBase; when `bossToo`, one tagged
// "Boss" takes it through the boss's life. A tagged collider whose object has no such life (a
// child collider, a prop) is skipped. True when something took the hit.
bool DamageTouched(platform::Collider& other, float damage, bool bossToo);

// The life of an enemy or the boss on `object`, or none.
ILife* EnemyLifeOf(platform::SceneObject& object);
ILife* BossLifeOf(platform::SceneObject& object);

}  // namespace WeaponHits
