/*
 * Sends the boss's navigation agent to where the player stands at the moment of the call, so
 * following a moving player takes repeated calls, which BossBase::CheckDistance makes.
 */
#include "enemies/BossMovement.h"

#include "enemies/BossBase.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Strondel {

void BossMovement::StartWalk() {
    platform::NavMeshAgent* navAgent = agent.Get();
    BossBase* boss = Boss.Get();
    if (!navAgent || !boss) return;
    // Copied at each call, so a changed boss speed takes effect at the next StartWalk.
    navAgent->speed = boss->speed;
    navAgent->SetEnabled(true);
    if (const platform::SceneObject* player = boss->PlayerBase.Get()) {
        navAgent->SetDestination(player->transform().position());
    }
}

STRONDEL_REGISTER(BossMovement, "BossMovement", platform::TypeKind::Component)
    .Field("agent", &BossMovement::agent)
    .Field("Boss", &BossMovement::Boss)
    .Method("StartWalk", &BossMovement::StartWalk);

}  // namespace Orbek::Strondel
