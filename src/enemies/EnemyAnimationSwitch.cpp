/*
 * Drives an enemy's attack by polling. Enabling it starts a chain of timed checks: a check
 * measures the distance to the player and to the move target, deals damage, switches the base's
 * state between Running and Attacking, then schedules its successor. The turret events and the
 * turret flag read at enabling share one multiplier that scales both distances. A hit interrupts
 * the pattern by putting the base into Damaged, a state the check leaves alone, until a delay
 * returns it to Running.
 */
#include "enemies/EnemyAnimationSwitch.h"

#include <glm/geometric.hpp>

#include "enemies/EnemyBase.h"
#include "enemies/EnemyNavMeshMove.h"
#include "framework/boot/MainManager.h"
#include "framework/events/BoolArgs.h"
#include "framework/events/EventArgsAs.h"
#include "framework/events/EventManager.h"
#include "framework/timers/Delayer.h"
#include "platform/base/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/presentation/VertexAnimPlayer.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/EnemyData.h"
#include "play/GameParameters.h"
#include "play/InGameManager.h"
#include "player/PlayerHP.h"

namespace Orbek::Strondel {

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::BoolArgs;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::Listener;

// The found player is kept in a handle until OnDisable drops it, because a pooled shell gets
// another model in its next life.
platform::VertexAnimPlayer* EnemyAnimationSwitch::SSA() {
    if (!_SSA) _SSA = GetComponentInChildren<platform::VertexAnimPlayer>(true);
    return _SSA.Get();
}

void EnemyAnimationSwitch::Play(int animation) {
    if (platform::VertexAnimPlayer* player = SSA()) player->Play(animation);
}

// Takes the playback speed from the navigation agent's current speed, the mover's agent first and
// one on this object second; without a model player or an agent the speed stays as it was.
void EnemyAnimationSwitch::ChangeAnimSpeed() {
    platform::VertexAnimPlayer* player = SSA();
    if (!player) return;
    platform::NavMeshAgent* agent = nullptr;
    if (EnemyBase* base = enemyBase.Get()) {
        if (EnemyNavMeshMove* move = base->EnemyMove.Get()) agent = move->agent.Get();
    }
    if (!agent) agent = GetComponent<platform::NavMeshAgent>();
    if (agent) player->SetSpeed(agent->speed);
}

void EnemyAnimationSwitch::OnEnable() {
    attackrangeMultiplier = 1.0f;
    // Registered for the life of this enabling; disabling takes them off again, so a pooled shell
    // enabled many times in a level does not pile up listeners.
    if (EventManager* bus = MainManager::ExistingBus()) {
        bus->Register(EventTypes::TurretModeActivated, Listener::Of<&EnemyAnimationSwitch::TM>(this));
        bus->Register(EventTypes::TurretModeDeactivated, Listener::Of<&EnemyAnimationSwitch::TM>(this));
    }
    const GameParameters* parameters = GameParameters::TryInstance();
    attackDistance = parameters ? parameters->DefaultAttackDistance : 4.0f;
    // Raised before the check starts its new chain, so a check still pending from the last
    // enabling finds a different number and stops.
    ++loopGeneration_;
    AttackDistanceCheck();
    MainManager* main = MainManager::Existing();
    if (InGameManager* igm = main ? main->IGM.Get() : nullptr) attackrangeMultiplier = igm->TurretActive ? 0.0f : 1.0f;
}

void EnemyAnimationSwitch::OnDisable() {
    _SSA.Reset();
    StopAllRoutines();
    // -1 stands for no pending reaction. Without the cancel, a hit just before disabling could
    // later set a reused shell to Running.
    if (demagedReactDelayer != -1) Orbek::Utility::Delayer::CancelDelay(demagedReactDelayer);
    demagedReactDelayer = -1;
    if (EventManager* bus = MainManager::ExistingBus()) {
        bus->Unregister(EventTypes::TurretModeActivated, Listener::Of<&EnemyAnimationSwitch::TM>(this));
        bus->Unregister(EventTypes::TurretModeDeactivated, Listener::Of<&EnemyAnimationSwitch::TM>(this));
    }
}

void EnemyAnimationSwitch::TM(EventArgs* args) {
    auto* turret = Orbek::Managers::Events::EventArgsAs<BoolArgs>(args, "EnemyAnimationSwitch.TM");
    if (!turret) return;
    // With the default distance of 4, the distance for leaving an attack becomes 14 while the
    // value is true.
    attackrangeMultiplier = turret->value ? 3.5f : 1.0f;
}

void EnemyAnimationSwitch::ScheduleCheck(float minDelay, float maxDelay) {
    const platform::Handle<EnemyAnimationSwitch> self(this);
    const std::uint32_t generation = loopGeneration_;
    Orbek::Utility::Delayer::Delay(*this, platform::Random::Range(minDelay, maxDelay), [self, generation] {
        EnemyAnimationSwitch* check = self.Get();
        if (check && check->loopGeneration_ == generation) check->AttackDistanceCheck();
    });
}

// Runs inside this shell's own callbacks (its enabling, its timed checks), so the shell stays in
// memory through it even when a hit or a state change destroys it.
void EnemyAnimationSwitch::AttackDistanceCheck() {
    EnemyBase* base = enemyBase.Get();
    if (!base) base = GetComponent<EnemyBase>();
    if (!base) return;
    enemyBase = base;
    EnemyData* kind = base->_EnemyData.Get();
    const float attackRange = kind ? kind->AttackRange : 0.0f;
    const glm::vec3 shell = transform().position();

    if (platform::SceneObject* player = playerOBJ.Get()) {
        // Damage lands per check, whatever the enemy state is: at 0.4 to 0.6 s between checks, a
        // kind with damage 10 deals about 20 a second.
        if (glm::length(player->transform().position() - shell) <= attackRange * attackrangeMultiplier) {
            // A target without the player's health (another kind of target) takes no damage.
            if (PlayerHP* health = player->GetComponent<PlayerHP>(); health && kind) {
                health->GetDamage(kind->getCurrentDamage());
            }
            platform::VertexAnimPlayer* animation = SSA();
            if (animation && animation->CurrentIndex() != AttackAnimation) animation->Play(AttackAnimation);
        }
    }
    // Damage can run code that destroys the base, so the handle is read again.
    base = enemyBase.Get();
    if (!base) return;
    if (!playerOBJ) playerOBJ = base->PlayerBase;

    if (base->PlayerBase) {
        EnemyNavMeshMove* move = base->EnemyMove.Get();
        platform::SceneObject* target = move ? move->activeEnemy.Get() : nullptr;
        if (target) {
            const float distance = glm::length(target->transform().position() - shell);
            if (base->enemyState == EnemyState::Attacking) {
                // Leaving uses attackDistance, entering uses the kind's range. With a range of 2
                // and a distance of 4, an enemy starts attacking at 2 and keeps on until beyond 4,
                // so it does not flicker at the edge.
                if (distance > attackDistance * attackrangeMultiplier) {
                    base->enemyState = EnemyState::Running;
                    base->RaiseStateChanged();
                    Play(RunAnimation);
                }
            } else if (base->enemyState == EnemyState::Running) {
                if (distance <= attackRange * attackrangeMultiplier) {
                    base->enemyState = EnemyState::Attacking;
                    base->RaiseStateChanged();
                    Play(AttackAnimation);
                }
            }
        }
        // A hit or state change may have deactivated the shell; then the chain ends here and the
        // next enabling starts another.
        if (gameObject().activeInHierarchy()) ScheduleCheck(0.4f, 0.6f);
    } else if (gameObject().activeInHierarchy()) {
        ScheduleCheck(0.4f, 0.8f);
    }
}

void EnemyAnimationSwitch::getDamaged(float getDamageDelay) {
    EnemyBase* base = enemyBase.Get();
    if (!base) return;
    base->enemyState = EnemyState::Damaged;
    Play(HitAnimation);
    // A new hit replaces the pending return, so the reaction lasts the full delay counted from the
    // latest hit.
    if (demagedReactDelayer != -1) Orbek::Utility::Delayer::CancelDelay(demagedReactDelayer);
    const platform::Handle<EnemyAnimationSwitch> self(this);
    demagedReactDelayer = Orbek::Utility::Delayer::Delay(*this, getDamageDelay, [self] {
        EnemyAnimationSwitch* check = self.Get();
        if (!check) return;
        // Cleared first, so a later hit or disabling does not cancel an id whose delay has already
        // run.
        check->demagedReactDelayer = -1;
        check->Play(RunAnimation);
        if (EnemyBase* b = check->enemyBase.Get()) b->enemyState = EnemyState::Running;
    });
}

STRONDEL_REGISTER(EnemyAnimationSwitch, "EnemyAnimationSwitch", platform::TypeKind::Component)
    .Field("enemyBase", &EnemyAnimationSwitch::enemyBase)
    .Method("getDamaged", &EnemyAnimationSwitch::getDamaged);

}  // namespace Orbek::Strondel
