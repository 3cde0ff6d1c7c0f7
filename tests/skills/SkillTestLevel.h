#pragma once

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "enemies/EnemyBase.h"
#include "framework/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/navigation/NavMeshSurface.h"
#include "play/EnemyData.h"
#include "play/GameParameters.h"
#include "play/InGameManager.h"
#include "player/PlayerHP.h"
#include "pooling/PoolingManager.h"
#include "pooling/ScriptablePooling.h"
#include "skills/IncrementingProperty.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

namespace skilltest {

// A level for the skills: pooled enemy shells carrying the skill listener and both damage
// appliers, on layer 8, with 100 health and no speed (so distances stay where a test puts them);
// a pooled "LandMine" that records the spawn record it is given (SpawnProbe); a player at the
// origin facing +z, the game parameters' player and the in-game manager's.
struct SkillLevel {
    testsupport::TempContent content;
    Orbek::Strondel::EnemyData kind;
    IncrementingProperty life;
    GameParameters params;
    std::unique_ptr<testsupport::TestWorld> world;
    Orbek::Managers::MainManager* main = nullptr;
    Orbek::Managers::Events::EventManager* bus = nullptr;
    Orbek::Managers::PoolingManager* pools = nullptr;
    Orbek::Strondel::InGameManager* igm = nullptr;
    platform::SceneObject* player = nullptr;
    PlayerHP* hp = nullptr;

    explicit SkillLevel(std::uint32_t seed = 1234) {
        content.Write("templates/Shell.json", R"({"root": {"name": "Shell", "active": false, "layer": 8,
            "components": [
            {"type": "PoolElement"}, {"type": "NavMeshAgent", "fields": {"speed": 0}},
            {"type": "EnemyBase"}, {"type": "EnemyNavMeshMove"}, {"type": "EnemyAnimationSwitch"},
            {"type": "EnemyDamageDealer"}, {"type": "EnemySkillListener"}, {"type": "CircularDirectDamageApplier"},
            {"type": "DetectorListener"}, {"type": "SphereCollider"}]}})");
        content.Write("templates/Model.json", R"({"root": {"name": "Model", "active": false, "components": [
            {"type": "PoolElement"}, {"type": "VertexAnimPlayer", "fields": {"animations": [
            {"name": "Attack"}, {"name": "Hit", "loop": false}, {"name": "Run"}], "defaultAnimation": 2}}]}})");
        content.Write("templates/Piece.json", R"({"root": {"name": "Piece", "active": false, "components": [
            {"type": "PoolElement"}, {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
            {"type": "SphereCollider", "enabled": false}]}})");
        content.Write("templates/Boom.json", R"({"root": {"name": "Boom", "active": false, "components": [
            {"type": "PoolElement"}, {"type": "ParticleSystem", "fields": {"duration": 1, "startLifetime": 0.5}}]}})");
        content.Write("templates/Mine.json", R"({"root": {"name": "Mine", "active": false, "components": [
            {"type": "PoolElement"}, {"type": "SpawnProbe"}]}})");
        std::string table = R"({"type": "ScriptablePooling", "fields": {"poolObjects": [)";
        const char* templates[14] = {nullptr, "Shell", nullptr, "Piece", "Mine",  nullptr, nullptr,
                                     "Boom",  nullptr, nullptr, nullptr, nullptr, nullptr, "Model"};
        for (int i = 0; i < 14; ++i) {
            if (i > 0) table += ", ";
            table += std::string(R"({"poolName": ")") + std::string(PoolIDName(static_cast<PoolID>(i))) + "\"";
            if (templates[i]) {
                table += std::string(R"(, "objectPrefab": {"template": ")") + templates[i] +
                         R"("}, "objectCount": 4, "goBackOnDisable": true)";
            } else {
                table += R"(, "objectCount": 0)";
            }
            table += "}";
        }
        table += "]}}";
        content.Write("assets/PoolTable.json", table);
        world = std::make_unique<testsupport::TestWorld>(seed);
        content.LoadOrThrow();

        kind.EnemyModel = PoolID::EasyEnemy;
        kind.DeadModel = PoolID::EnemyDeadPieces;
        kind.HealtByGameLevel = {100.0f};
        kind.DamageByGameLevel = {0.0f};
        kind.SpeedByGameLevel = {0.0f};
        kind.AttackRange = 0.1f;
        kind.Scale = 1.0f;
        life.valueCurve = platform::AnimationCurve::Constant(1.0f);
        life.minValue = life.maxValue = 1000.0f;
        params.DefaultAttackDistance = 0.1f;

        main = &world->MakeWith<Orbek::Managers::MainManager>("Main");
        main->eventManager = std::make_unique<Orbek::Managers::Events::EventManager>();
        main->eventManager->Initialize();
        bus = main->eventManager.get();

        platform::SceneObject& holder = world->Make("Pools");
        pools = &*holder.AddComponent<Orbek::Managers::PoolingManager>();
        pools->poolParent = &holder.transform();
        pools->poolingData = content.library().GetAsset<Orbek::Managers::Pool::ScriptablePooling>("PoolTable");
        main->poolingManager = pools;
        pools->Initialize();

        auto surface = world->Make("Ground").AddComponent<platform::NavMeshSurface>();
        surface->size = glm::vec3(60.0f, 0.0f, 60.0f);

        player = &world->Make("Player");
        player->SetTag("Player");
        hp = &*player->AddComponent<PlayerHP>();
        hp->Life = &life;
        hp->Setup();
        params.PlayerInstance = player;

        igm = &world->MakeWith<Orbek::Strondel::InGameManager>("InGameManager");
        igm->playerOBJ = player;
        main->IGM = igm;
        params.SetGameState(GameState::Playing);
        world->Step();
    }
    ~SkillLevel() { world.reset(); }

    // A shell from its pool, set up as the kind at `position` and activated as spawners do.
    Orbek::Strondel::EnemyBase* Spawn(const glm::vec3& position) {
        platform::SceneObject* shell = pools->GetGameObjectById(PoolID::EnemyBase).Get();
        if (!shell) return nullptr;
        auto* enemy = shell->GetComponent<Orbek::Strondel::EnemyBase>();
        enemy->Set(&kind, player, position);
        if (!enemy->RemovedDuringSet()) shell->SetActive(true);
        return enemy;
    }
};

}  // namespace skilltest
