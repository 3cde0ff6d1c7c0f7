/*
 * Carries out a spawn skill's cast: takes an object from the pool, puts it at the caster and
 * passes it the cast's record. A record of another kind ends with a warning; a missing caster or
 * pool manager ends the cast without one.
 */
#include "skills/ActiveSkillSpawnExecutor.h"

#include "framework/boot/MainManager.h"
#include "platform/base/Log.h"
#include "platform/reflection/TypeBuilder.h"
#include "pooling/PoolingManager.h"
#include "skills/ActiveSkillSpawn.h"
#include "skills/ActiveSkillSpawnEventArgs.h"
#include "skills/ISkillSpaw.h"

void ActiveSkillSpawnExecutor::Execute(Orbek::Managers::Events::EventArgs* Args) {
    auto* record = dynamic_cast<ActiveSkillSpawnEventArgs*>(Args);
    auto* skill = record ? dynamic_cast<ActiveSkillSpawn*>(record->Skill) : nullptr;
    if (!skill) {
        // The self-targeted cast reuses whatever executor the caster has: another kind's record
        // is not ours.
        platform::Log::Warning("ActiveSkillSpawnExecutor: the cast is not a spawn skill's; ignored");
        return;
    }
    args = record;
    platform::SceneObject* caster = record->SkillCaster.Get();
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    Orbek::Managers::PoolingManager* pools = main ? main->PoolingManager() : nullptr;
    if (!caster || !pools) return;
    // A pool miss is logged by the pool; nothing is placed.
    platform::SceneObject* placed = pools->GetGameObjectById(skill->SpawnAble, caster->transform().position()).Get();
    // Also stored when the pool gave nothing, so SpawnTemp does not go on naming an earlier cast's
    // object.
    SpawnTemp = placed;
    if (!placed) return;
    placed->transform().SetPosition(caster->transform().position());
    // An object without an ISkillSpaw component is still placed but gets no record. The record is
    // the skill's own and is rewritten at its next cast.
    if (auto* spawn = placed->GetComponent<ISkillSpaw>()) spawn->SetArgs(record);
}

STRONDEL_REGISTER(ActiveSkillSpawnExecutor, "ActiveSkillSpawnExecutor", platform::TypeKind::Component)
    .Base<SkillExcecutor>();
