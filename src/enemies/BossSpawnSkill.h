#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "enemies/BossSkill.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "pooling/PoolID.h"

namespace Orbek::Strondel {

class EnemyData;

// Calls `spawnCount` ordinary enemies of kind `Spawn` on a disc of radius `spawnRange` around the
// boss, at its height, chasing the boss's target. They belong to no wave.
class BossSpawnSkill : public BossSkill {
public:
    static constexpr float kTimeTolerance = 0.001f;  // seconds

    platform::Handle<EnemyData> Spawn;
    PoolID BasicEnemyPoolID = PoolID::EnemyBase;
    std::int32_t spawnCount = 10;
    float spawnRange = 5.0f;
    platform::Handle<platform::SceneObject> EnemyBaseTemp;
    glm::vec3 SpawnPos{0.0f};

    void CheckNExecuteSkill(BossBase& bossBase) override;
    void Reset() override { lastCast = 0.0f; }
};

}  // namespace Orbek::Strondel
