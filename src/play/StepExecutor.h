#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/loop/Routine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "play/EnemyData.h"
#include "play/StepData.h"
#include "pooling/PoolID.h"

class WaveExecutor;
class SpawnPosAroundPlayer;

namespace Orbek::Managers {
class PoolingManager;
}

// One spawn step of a wave, added to the wave executor's object for the wave. After its start
// delay it spawns its `count` enemies over about one second, then reports to the executor,
// which destroys it.
//
// The cadence: one enemy, then a wait once the summed per-enemy delay (1 / count) exceeds
// 0.02 s: one enemy per wait below 50, batches of 2 from 50 to 99, 3 at 100, 5 at 200. The last
// partial batch goes without a wait.
class StepExecutor : public platform::Behaviour {
public:
    glm::vec3 SpawnPos{0.0f};
    platform::Handle<platform::SceneObject> EnemyBaseTemp;
    platform::Handle<platform::SceneObject> TargetBase;
    platform::Handle<WaveExecutor> waveExecutor;
    platform::Handle<SpawnPosAroundPlayer> spawnPosGet;
    std::int32_t delayerID = 0;

    glm::vec2 SpawnLimits() const;
    float SpawnInset() const;
    PoolID BasicEnemyBase() const;
    Orbek::Managers::PoolingManager* PoolingManager() const;

    // Fills the references and starts Spawn.
    void SpawnSet(float delay, const Orbek::Strondel::StepData& data, platform::SceneObject* target,
                  WaveExecutor* waweExecutor, SpawnPosAroundPlayer* spawnPosAroundPlayer, bool endgame);
    // Starts the spawning routine.
    void StartSpawn(float delay, const Orbek::Strondel::StepData& data, bool endgame);
    // Every enemy of the step in one frame, at once.
    void Spawn(const Orbek::Strondel::StepData& data, bool endgame);
    // A door point when `endgame`, else a spawn point on the mesh; none when there is none.
    std::optional<glm::vec3> getSpawnPos(SpawnPosAroundPlayer* sp, bool endgame);

private:
    platform::Routine SpawnRoutine(float delay, Orbek::Strondel::StepData data, bool endgame);
    // Takes a shell, dresses it and hands it to the wave; false when no shell could be placed.
    void SpawnOne(const Orbek::Strondel::StepData& data, std::optional<glm::vec3>& at, bool endgame);
};
