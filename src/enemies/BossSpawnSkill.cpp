#include "enemies/BossSpawnSkill.h"

#include "enemies/BossBase.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyNavMeshMove.h"
#include "framework/boot/MainManager.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/loop/Time.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/EnemyData.h"
#include "pooling/PoolingManager.h"

namespace Orbek::Strondel {

void BossSpawnSkill::CheckNExecuteSkill(BossBase& bossBase) {
    // The loop comes back exactly one cool-down after a cast; a clock that lands on the same instant
    // (or a rounding short of it) must not skip that pass.
    if (!(platform::Time::GameTime() + kTimeTolerance > lastCast + cooldown)) return;
    lastCast = platform::Time::GameTime();
    const platform::Handle<BossBase> boss(&bossBase);
    for (std::int32_t i = 0; i < spawnCount; ++i) {
        // Setting up a shell can raise a death, whose listeners may end the boss.
        BossBase* caster = boss.Get();
        Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
        Orbek::Managers::PoolingManager* pools = main ? main->PoolingManager() : nullptr;
        if (!caster || !pools) return;
        platform::SceneObject* shell = pools->GetGameObjectById(BasicEnemyPoolID).Get();
        EnemyBaseTemp = shell;
        if (!shell) return;  // the pool has said why
        const glm::vec3 p = platform::Random::InsideUnitSphere();
        SpawnPos = glm::vec3(p.x * spawnRange, 0.0f, p.z * spawnRange);
        const glm::vec3 at = caster->transform().position() + SpawnPos;
        shell->transform().SetPosition(at);
        EnemyBase* enemy = shell->GetComponent<EnemyBase>();
        if (!enemy) {
            platform::Log::Error("BossSpawnSkill " + GetName() + ": pool " + std::string(PoolIDName(BasicEnemyPoolID)) +
                                 " gives objects without EnemyBase");
            return;
        }
        const platform::Handle<EnemyBase> spawned(enemy);
        enemy->Set(Spawn.Get(), caster->PlayerBase.Get(), at);
        if (!spawned || spawned->RemovedDuringSet()) continue;
        if (EnemyNavMeshMove* move = spawned->EnemyMove.Get()) move->SetPlayer();
        if (spawned) spawned->gameObject().SetActive(true);
    }
}

STRONDEL_REGISTER(BossSpawnSkill, "BossSpawnSkill", platform::TypeKind::DataAsset)
    .Base<BossSkill>()
    .Field("Spawn", &BossSpawnSkill::Spawn)
    .Field("BasicEnemyPoolID", &BossSpawnSkill::BasicEnemyPoolID)
    .Field("spawnCount", &BossSpawnSkill::spawnCount)
    .Field("spawnRange", &BossSpawnSkill::spawnRange);

}  // namespace Orbek::Strondel
