/*
 * Carries out one spawn step of a wave: after a delay it takes shells from the enemy pool, sets
 * them up and hands them to the wave executor. SpawnSet stores the target, executor and spawn
 * chooser and starts the routine, which spreads the enemies over about a second. The routine
 * finally reports to the executor, which ends this object's life. The three are kept as handles
 * because each may vanish while the routine waits.
 */
#include "play/StepExecutor.h"

#include "enemies/EnemyBase.h"
#include "framework/boot/MainManager.h"
#include "platform/base/Log.h"
#include "platform/objects/Transform.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/EnemyData.h"
#include "play/GameParameters.h"
#include "play/SpawnPosAroundPlayer.h"
#include "play/WaveExecutor.h"
#include "pooling/PoolingManager.h"

using Orbek::Strondel::EnemyBase;
using Orbek::Strondel::StepData;

glm::vec2 StepExecutor::SpawnLimits() const {
    GameParameters* params = GameParameters::TryInstance();
    return params ? params->SpawnLimits : glm::vec2(0.0f);
}

float StepExecutor::SpawnInset() const {
    GameParameters* params = GameParameters::TryInstance();
    return params ? params->SpawnInset : 0.0f;
}

PoolID StepExecutor::BasicEnemyBase() const {
    GameParameters* params = GameParameters::TryInstance();
    return params ? params->BasicEnemyBase : PoolID::Currency;
}

Orbek::Managers::PoolingManager* StepExecutor::PoolingManager() const {
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    return main ? main->PoolingManager() : nullptr;
}

void StepExecutor::SpawnSet(float delay, const StepData& data, platform::SceneObject* target,
                            WaveExecutor* waweExecutor, SpawnPosAroundPlayer* spawnPosAroundPlayer, bool endgame) {
    // Stored before the routine starts, since the routine and SpawnOne read these members rather
    // than parameters.
    TargetBase = target;
    waveExecutor = waweExecutor;
    spawnPosGet = spawnPosAroundPlayer;
    StartSpawn(delay, data, endgame);
}

void StepExecutor::StartSpawn(float delay, const StepData& data, bool endgame) {
    StartRoutine(SpawnRoutine(delay, data, endgame));
}

std::optional<glm::vec3> StepExecutor::getSpawnPos(SpawnPosAroundPlayer* sp, bool endgame) {
    if (!sp) return std::nullopt;
    platform::Transform* at = endgame ? sp->GetRandomDoorPos() : sp->GetAccuratePose();
    if (!at) return std::nullopt;
    // The position is copied, so a grouped step keeps this place even if the point moves on while
    // the enemies appear.
    return at->position();
}

void StepExecutor::SpawnOne(const StepData& data, std::optional<glm::vec3>& at, bool endgame) {
    // No place to spawn: this enemy is skipped, and the next one asks again.
    if (!at) {
        // The skipped enemy still uses up one of the count: with 5 enemies and a place found only
        // at this second request, 4 appear.
        at = getSpawnPos(spawnPosGet.Get(), endgame);
        return;
    }
    Orbek::Managers::PoolingManager* pools = PoolingManager();
    platform::SceneObject* shell = pools ? pools->GetGameObjectById(BasicEnemyBase()).Get() : nullptr;
    EnemyBase* enemy = shell ? shell->GetComponent<EnemyBase>() : nullptr;
    if (!enemy) {
        if (shell)
            platform::Log::Error("StepExecutor: the enemy pool's shell " + shell->GetName() + " has no EnemyBase");
        return;
    }
    EnemyBaseTemp = shell;
    const platform::Handle<EnemyBase> kept(enemy);
    enemy->Set(data._EnemyData.Get(), TargetBase.Get(), *at);
    // Set ran callbacks: the shell may be gone, or removed at once when off the mesh.
    enemy = kept.Get();
    const bool placed = enemy && !enemy->RemovedDuringSet();
    // Activated only after Set has given the shell its data and place. Activation may run
    // callbacks too, which is why the handle is read once more before the wave is told.
    if (placed) enemy->gameObject().SetActive(true);
    if (!data.GroupSpawn) at = getSpawnPos(spawnPosGet.Get(), endgame);
    enemy = kept.Get();
    if (placed && enemy) {
        if (WaveExecutor* wave = waveExecutor.Get()) wave->AddEnemy(enemy);
    }
}

// Spawns the whole step within one call, with no delay between enemies and no report to the wave
// executor.
void StepExecutor::Spawn(const StepData& data, bool endgame) {
    std::optional<glm::vec3> at = getSpawnPos(spawnPosGet.Get(), endgame);
    if (at) SpawnPos = *at;
    for (std::int32_t i = 0; i < data.count; ++i) {
        SpawnOne(data, at, endgame);
        if (at) SpawnPos = *at;
    }
}

// Takes the step data by value: the routine outlives the call that started it, and a reference
// could dangle after the first wait.
platform::Routine StepExecutor::SpawnRoutine(float delay, StepData data, bool endgame) {
    co_await platform::WaitSeconds(delay);
    // A count of 4 gives 0.25 s between enemies. A count of zero avoids the division, spawns
    // nothing and still reports the step as executed.
    const float spawnDelay = data.count > 0 ? 1.0f / static_cast<float>(data.count) : 0.0f;
    std::optional<glm::vec3> at = getSpawnPos(spawnPosGet.Get(), endgame);
    if (at) SpawnPos = *at;
    float waited = 0.0f;
    for (std::int32_t i = 0; i < data.count; ++i) {
        SpawnOne(data, at, endgame);
        if (at) SpawnPos = *at;
        waited += spawnDelay;
        // Short gaps are added up until they exceed 0.02 s. With 100 enemies each adds 0.01 s, so
        // the routine waits about 0.03 s after every third one.
        if (static_cast<double>(waited) > 0.02) {
            co_await platform::WaitSeconds(waited);
            waited = 0.0f;
        }
    }
    // Removes and destroys this step: nothing of it is touched afterwards.
    if (WaveExecutor* wave = waveExecutor.Get()) wave->StepExecuted(this);
}

STRONDEL_REGISTER(StepExecutor, "StepExecutor", platform::TypeKind::Component);
