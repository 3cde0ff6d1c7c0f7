#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "enemies/IPushable.h"
#include "platform/loop/Routine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"

namespace platform {
class NavMeshAgent;
}

namespace Orbek::Strondel {

class EnemyBase;

// Moves an ordinary enemy on the navigation mesh: places it at spawn, re-targets the player about
// once a second, lets pushes shove it back along the ground with a fading speed and slows scale
// its walking speed for a while.
class EnemyNavMeshMove : public platform::Behaviour, public IPushable {
public:
    platform::Handle<platform::SceneObject> PlayerBase;
    platform::Handle<EnemyBase> enemyBase;
    platform::Handle<platform::NavMeshAgent> agent;
    bool registered = false;
    float pushStrength = 0.0f;
    float pushDamp = 0.0f;
    glm::vec3 pushDirection{0.0f};
    std::int32_t delayer = -1;
    bool Pushing = false;
    platform::Handle<platform::SceneObject> activeEnemy;

    // A jump to `start`; off the mesh the enemy is removed as invalid.
    void SetPosition(const glm::vec3& start);
    // (Re)starts chasing: speed, one re-targeting loop, a random avoidance priority.
    void SetPlayer();
    void reAttachDestination(bool redo, std::int32_t count);
    void OnEnemyPush(Orbek::Managers::Events::EventArgs* args) override;
    void OnEnemySlow(Orbek::Managers::Events::EventArgs* args);
    glm::vec3 GetActiveEnemyPos() const;
    EnemyBase* GetActiveEnemyBase() const;
    void Reset();
    void Kill();
    void doubleCheckPositioning();
    void MoveToBoss() {}

    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Routine push();
    void UpdateAnimationSpeed();
    platform::NavMeshAgent* Agent();

    platform::RoutineId pushRoutine_{};
};

}  // namespace Orbek::Strondel
