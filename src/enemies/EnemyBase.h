#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "enemies/EnemyState.h"
#include "enemies/ILife.h"
#include "framework/boot/QoMonoBehaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"

namespace platform {
class ParticleSystem;
}

namespace Orbek::Managers::Events {
class EventArgs;
}

class EnemySwitchSide;

namespace Orbek::Strondel {

class EnemyData;
class EnemyNavMeshMove;
class EnemyAnimationSwitch;

// One pooled enemy shell. Set dresses it as a kind for one life: per-level values, a model from
// the kind's pool parented under it, a place on the navigation mesh and a target. Damage from
// weapons accumulates until it reaches the kind's full health and then lands at once; a death
// throws a dead piece, plays an explosion, hands model and shell back to their pools (by
// deactivation), parks the shell far out of every range and raises OnEnemyDeath.
class EnemyBase : public Orbek::Managers::Game::QoMonoBehaviour, public ILife {
public:
    // Where a dead shell is parked, out of reach of every range test.
    static constexpr float ParkedCoordinate = 100000000.0f;

    float Health = 0.0f;
    float Damage = 0.0f;
    float WalkSpeed = 0.0f;
    float TotalDamageTaken = 0.0f;
    platform::Handle<platform::SceneObject> RawModel;
    platform::Handle<platform::SceneObject> PlayerBase;
    platform::Handle<EnemyData> _EnemyData;
    platform::Handle<platform::SceneObject> DeadModel;
    platform::Handle<EnemyNavMeshMove> EnemyMove;
    platform::Handle<EnemyAnimationSwitch> animationSwitch;
    EnemyState enemyState = EnemyState::Climbing;
    float maxhp = 0.0f;
    bool registered = false;
    glm::vec3 PositionIncoming{0.0f};
    // Every display that watches this life (a bar and a number may both hang under one enemy).
    std::vector<OnLifeChange> lifeChange;
    platform::Handle<::EnemySwitchSide> enemySwitchSide;
    platform::Handle<platform::ParticleSystem> Explosion;
    bool created = false;

    // Observers of enemyState; the token unsubscribes.
    std::int32_t SubscribeStateChanged(std::function<void()> observer);
    void UnsubscribeStateChanged(std::int32_t token);
    void RaiseStateChanged();

    // The spawn entry of every spawner, on a shell just taken from its pool. A shell whose
    // position is off the mesh has been removed when this returns: it is inactive and its death
    // was raised; the spawner must neither re-activate it nor count it (see RemovedDuringSet).
    void Set(EnemyData* enemyData, platform::SceneObject* playerBase, const glm::vec3& position);
    // True when the last Set ended the life at once (position off the navigation mesh).
    bool RemovedDuringSet() const { return removedDuringSet_; }

    void setEnemyData(EnemyData* enemyData);
    void CreateRawModel();
    void ConnectEnemyMove();
    void changeState(EnemyState state);

    // Direct damage, as mines and Kill use it. A dead enemy takes none.
    void GetDamageEnemy(float damage);
    // The death sequence with its drops; the argument is not used.
    void Die(float overkill);
    void SendEnemyDeadSignal(EnemyBase* enemy);
    void RemoveMobFromEnemy();
    // A shell whose spawn position is not on the navigation mesh: its death is raised, no drops.
    void InvalidRemove();
    // LevelRestart / LevelFinish: model and shell put away, no death raised.
    void OnSceneEnded(Orbek::Managers::Events::EventArgs* args);
    void CreateDeadDrops();
    void DestroyRawModel();

    void OnSceneLoadComplete() override {}

    // ILife
    void RegisterOnLifeChange(OnLifeChange lifeChanged) override;
    // Calls every registered display; they may destroy this enemy meanwhile.
    void RaiseLifeChange();
    void Setup() override {}
    // Accumulates; the whole of the kind's health lands once the total reaches it.
    void GetDamage(float damage) override;
    float GetTotalDamageTaken() override { return TotalDamageTaken; }
    float GetHealt() override { return Health; }
    // 0 when the kind's full health is not positive.
    float GetHealtPercent() override;
    void SetHealt(float) override {}
    void Heal(float) override {}
    bool IsDead() override { return Health <= 0.0f; }
    // Only parks the shell; no death is raised.
    void Die() override;

    void OnEnable() override;
    void OnDisable() override;

private:
    float KindHealth() const;
    void RegisterLevelEnd();

    struct StateObserver {
        std::int32_t token;
        std::function<void()> call;
    };
    std::vector<StateObserver> stateObservers_;
    std::int32_t nextToken_ = 1;
    bool removedDuringSet_ = false;
    bool inSet_ = false;
};

}  // namespace Orbek::Strondel
