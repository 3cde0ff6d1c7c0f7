/*
 * Steers one enemy's navigation agent through three flows that share its handle and speed.
 * SetPlayer starts the chase, and reAttachDestination then aims at the player and books its own
 * next call through RetargetSchedule. Pushes arrive as events or direct calls and fill the push
 * fields, which the push() routine reads frame by frame until the strength is gone and SetPlayer
 * takes over again. Slows arrive as events too and lower the agent's speed until a Delayer timer
 * restores it. The event listeners are held from OnEnable to OnDisable.
 */
#include "enemies/EnemyNavMeshMove.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "enemies/EnemyAnimationSwitch.h"
#include "enemies/EnemyBase.h"
#include "enemies/PushEventArgument.h"
#include "enemies/RetargetSchedule.h"
#include "enemies/SlowDownEventArgument.h"
#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/timers/Delayer.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/loop/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/objects/Report.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/InGameManager.h"

namespace Orbek::Strondel {

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::Listener;

platform::NavMeshAgent* EnemyNavMeshMove::Agent() {
    if (!agent) agent = GetComponent<platform::NavMeshAgent>();
    return agent.Get();
}

// Uses the enemyBase handle as it stands, so nothing happens while it is empty. Callers write the
// agent's speed first.
void EnemyNavMeshMove::UpdateAnimationSpeed() {
    EnemyBase* base = enemyBase.Get();
    if (!base) return;
    if (EnemyAnimationSwitch* animation = base->animationSwitch.Get()) animation->ChangeAnimSpeed();
}

void EnemyNavMeshMove::SetPosition(const glm::vec3& start) {
    platform::NavMeshAgent* navAgent = Agent();
    if (!navAgent) {
        platform::ReportAbout(*this, platform::LogLevel::Error, "no navigation agent on the shell");
        transform().SetPosition(start);
        return;
    }
    // The raw pointer cannot tell whether the agent survived being enabled; the weak handle can.
    const platform::Handle<platform::NavMeshAgent> kept(navAgent);
    // A jump, not a walk: the agent is placed anew where the shell lands.
    if (navAgent->enabled()) navAgent->SetEnabled(false);
    transform().SetPosition(start);
    navAgent->SetEnabled(true);
    // An agent that its own enabling destroyed says nothing about the landing place: the shell
    // is not removed as misplaced for it.
    if (!kept) return;
    if (!navAgent->isOnNavMesh()) {
        if (!enemyBase) enemyBase = GetComponent<EnemyBase>();
        if (EnemyBase* base = enemyBase.Get()) base->InvalidRemove();
    }
}

// Also runs at the end of each push(), so it must be repeatable: both handles are fetched anew and
// the speed goes back to WalkSpeed, which ends a slow still in force.
void EnemyNavMeshMove::SetPlayer() {
    enemyBase = GetComponent<EnemyBase>();
    agent = GetComponent<platform::NavMeshAgent>();
    platform::NavMeshAgent* navAgent = agent.Get();
    EnemyBase* base = enemyBase.Get();
    if (!navAgent || !base) {
        platform::ReportAbout(*this, platform::LogLevel::Error, "the shell lacks its agent or EnemyBase");
        return;
    }
    navAgent->SetEnabled(true);
    navAgent->speed = base->WalkSpeed;
    UpdateAnimationSpeed();
    reAttachDestination(false, 0);
    // Read through the handle again, in case the agent was destroyed during the calls above.
    if (platform::NavMeshAgent* a = agent.Get()) a->avoidancePriority = platform::Random::Range(0, 200);
}

// One round of the chase loop. An inactive shell returns before booking the next round, so the
// loop stops there until SetPlayer starts it again.
void EnemyNavMeshMove::reAttachDestination(bool, std::int32_t count) {
    if (!gameObject().activeInHierarchy()) return;
    // Looked up only while the handle is empty. If no player is found, the next round is still
    // booked and tries again.
    if (!PlayerBase) {
        MainManager* main = MainManager::Existing();
        InGameManager* igm = main ? main->IGM.Get() : nullptr;
        if (igm) PlayerBase = igm->playerOBJ;
    }
    activeEnemy = PlayerBase;
    platform::NavMeshAgent* navAgent = Agent();
    // The destination is a snapshot of the player's position, which is why it has to be set again
    // each round.
    if (platform::SceneObject* target = PlayerBase.Get(); target && navAgent && navAgent->isOnNavMesh()) {
        navAgent->SetDestination(target->transform().position());
    }
    // One schedule for the whole horde rather than a delayed call each. A delayed call drew its
    // id from the seeded sequence after the wait, so this draw keeps every later draw where it was.
    const float wait = platform::Random::Range(0.9f, 1.2f);
    (void)platform::Random::Range(0, std::numeric_limits<std::int32_t>::max());
    RetargetSchedule::After(*this, wait, count + 1);
}

void EnemyNavMeshMove::OnEnemyPush(EventArgs* args) {
    auto* push = dynamic_cast<PushEventArgument*>(args);
    if (!push) return;
    const glm::vec3 position = transform().position();
    const float distance = glm::length(position - push->center);
    if (!push->isDirect) {
        if (!gameObject().activeInHierarchy()) return;
        // Written as a negation so that a NaN distance is turned away as well.
        if (!(distance < push->range)) return;
        // Without damp the strength would never fall and push() would not end.
        if (push->strength <= 0.0f || push->damp <= 0.0f) return;
    }
    platform::NavMeshAgent* navAgent = Agent();
    // Drops the current path so that the walk under way does not work against the shove.
    if (navAgent && navAgent->isOnNavMesh()) navAgent->ResetPath();
    // A push without a radius has no strength to share out (a direct one may come without).
    const float t = push->range > 0.0f ? std::clamp(distance / push->range, 0.0f, 1.0f) : 1.0f;
    // Falls off linearly: strength 10 and range 4 at distance 1 give t = 0.25 and 7.5. At or
    // beyond the range it is 0, and push() moves nothing.
    pushStrength = push->strength * (1.0f - t);
    // At the centre there is no direction to divide out; a zero vector keeps the enemy in place
    // while the strength runs down.
    pushDirection = distance < 0.00001f ? glm::vec3(0.0f) : (position - push->center) / distance;
    // The loss per frame: damp 20 in a 0.02 second frame gives 0.4, so a strength of 7.5 lasts 19
    // frames.
    pushDamp = push->damp * platform::Time::DeltaTime();
    // The running routine reads these fields every frame, so the new push replaces the old one. A
    // second routine would move the enemy twice per frame.
    if (Pushing) return;
    // A direct push can get here on an inactive shell; its values are stored but no routine
    // starts.
    if (gameObject().activeInHierarchy()) pushRoutine_ = StartRoutine(this->push());
}

platform::Routine EnemyNavMeshMove::push() {
    Pushing = true;
    for (;;) {
        // Tested before moving, so a push of zero strength goes straight back to the chase.
        if (pushStrength <= 0.0f) {
            Pushing = false;
            SetPlayer();
            co_return;
        }
        // A missing agent only skips the movement; the strength still falls, so the loop ends.
        if (platform::NavMeshAgent* navAgent = Agent()) {
            navAgent->Move(pushDirection * pushStrength * platform::Time::DeltaTime());
        }
        pushStrength -= pushDamp;
        co_await platform::EndOfFrame{};
    }
}

void EnemyNavMeshMove::OnEnemySlow(EventArgs* args) {
    auto* slow = dynamic_cast<SlowDownEventArgument*>(args);
    if (!slow || !gameObject().activeInHierarchy()) return;
    if (!(glm::length(transform().position() - slow->center) < slow->range)) return;
    if (slow->strength <= 0.0f) return;
    if (!enemyBase) enemyBase = GetComponent<EnemyBase>();
    EnemyBase* base = enemyBase.Get();
    platform::NavMeshAgent* navAgent = Agent();
    if (!base || !navAgent) return;
    // Scales WalkSpeed, not the current speed, so slows do not stack: WalkSpeed 4 at strength 0.5
    // gives 2 however often it is hit.
    navAgent->speed = base->WalkSpeed * slow->strength;
    UpdateAnimationSpeed();
    // The earlier timer would otherwise restore full speed in the middle of this slow. Delayer ids
    // start at 0, so -1 can stand for none.
    if (delayer != -1) Orbek::Utility::Delayer::CancelDelay(delayer);
    const platform::Handle<EnemyNavMeshMove> self(this);
    delayer = Orbek::Utility::Delayer::Delay(*this, slow->duration, [self] {
        EnemyNavMeshMove* move = self.Get();
        if (!move) return;
        EnemyBase* b = move->enemyBase.Get();
        platform::NavMeshAgent* a = move->agent.Get();
        if (b && a) a->speed = b->WalkSpeed;
        move->UpdateAnimationSpeed();
        move->delayer = -1;
    });
}

// Without a target this returns the origin, which a caller cannot tell from a target standing
// there.
glm::vec3 EnemyNavMeshMove::GetActiveEnemyPos() const {
    platform::SceneObject* target = activeEnemy.Get();
    return target ? target->transform().position() : glm::vec3(0.0f);
}

EnemyBase* EnemyNavMeshMove::GetActiveEnemyBase() const {
    platform::SceneObject* target = activeEnemy.Get();
    return target ? target->GetComponent<EnemyBase>() : nullptr;
}

void EnemyNavMeshMove::Reset() {
    if (platform::NavMeshAgent* navAgent = Agent()) navAgent->SetEnabled(false);
    // StopAllRoutines cuts push() off before it can clear the flag itself. Left true, it would
    // keep later pushes from starting a routine.
    Pushing = false;
    StopAllRoutines();
}

void EnemyNavMeshMove::Kill() {
    if (!enemyBase) enemyBase = GetComponent<EnemyBase>();
    if (EnemyBase* base = enemyBase.Get()) base->GetDamageEnemy(500.0f);
}

// Unlike SetPosition, this treats a missing agent as misplaced and removes the enemy.
void EnemyNavMeshMove::doubleCheckPositioning() {
    platform::NavMeshAgent* navAgent = Agent();
    if (navAgent && navAgent->isOnNavMesh()) return;
    if (!enemyBase) enemyBase = GetComponent<EnemyBase>();
    if (EnemyBase* base = enemyBase.Get()) base->InvalidRemove();
}

void EnemyNavMeshMove::OnEnable() {
    if (registered) return;
    // Without a bus the flag stays false, so the next enabling tries again.
    if (EventManager* bus = MainManager::ExistingBus()) {
        bus->Register(EventTypes::OnEnemyPush, Listener::Of<&EnemyNavMeshMove::OnEnemyPush>(this));
        bus->Register(EventTypes::OnEnemySlow, Listener::Of<&EnemyNavMeshMove::OnEnemySlow>(this));
        registered = true;
    }
}

void EnemyNavMeshMove::OnDisable() {
    if (registered) {
        if (EventManager* bus = MainManager::ExistingBus()) {
            bus->Unregister(EventTypes::OnEnemyPush, Listener::Of<&EnemyNavMeshMove::OnEnemyPush>(this));
            bus->Unregister(EventTypes::OnEnemySlow, Listener::Of<&EnemyNavMeshMove::OnEnemySlow>(this));
        }
        // Cleared even when the bus is gone, so that the next enabling registers anew.
        registered = false;
    }
    Pushing = false;
    StopAllRoutines();
}

STRONDEL_REGISTER(EnemyNavMeshMove, "EnemyNavMeshMove", platform::TypeKind::Component)
    .Field("enemyBase", &EnemyNavMeshMove::enemyBase)
    .Method("Kill", &EnemyNavMeshMove::Kill)
    .Method("doubleCheckPositioning", &EnemyNavMeshMove::doubleCheckPositioning)
    .Method("MoveToBoss", &EnemyNavMeshMove::MoveToBoss);

}  // namespace Orbek::Strondel
