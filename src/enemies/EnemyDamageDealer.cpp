/*
 * Starts a routine each time the component is enabled; it yields frame after frame until the shell
 * goes inactive, and touches neither the enemy nor the player.
 */
#include "enemies/EnemyDamageDealer.h"

#include "enemies/EnemyBase.h"
#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Strondel {

void EnemyDamageDealer::OnEnable() { StartRoutine(Wait()); }

platform::Routine EnemyDamageDealer::Wait() {
    EnemyBase* base = enemyBase.Get();
    // A missing enemy or player costs one extra frame, not an open-ended wait.
    if (!base || !base->PlayerBase) co_await platform::NextFrame{};
    // Deactivation stops the routine; nothing else ends it.
    while (gameObject().activeInHierarchy()) co_await platform::NextFrame{};
}

STRONDEL_REGISTER(EnemyDamageDealer, "EnemyDamageDealer", platform::TypeKind::Component)
    .Field("enemyBase", &EnemyDamageDealer::enemyBase);

}  // namespace Orbek::Strondel
