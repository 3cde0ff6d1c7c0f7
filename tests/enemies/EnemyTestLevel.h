#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "enemies/EnemyArg.h"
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

namespace enemytest {

struct Deaths {
    std::vector<platform::ObjectId> enemies;
    void Hear(Orbek::Managers::Events::EventArgs* args) {
        auto* arg = dynamic_cast<Orbek::Strondel::EnemyArg*>(args);
        enemies.push_back(arg ? arg->Enemy.Id() : platform::ObjectId{});
    }
};

// Pools of enemy shells, models (with the three animations), dead pieces and explosions; a 40 x 40
// ground; a player with 1000 health at the origin, the in-game manager's player; one enemy kind
// with 100 health, 10 damage, attack range 2 and no speed, so distances stay where a test puts them.
struct EnemyLevel {
    testsupport::TempContent content;
    Orbek::Strondel::EnemyData kind;
    IncrementingProperty life;
    GameParameters params;
    Deaths deaths;
    std::unique_ptr<testsupport::TestWorld> world;
    Orbek::Managers::MainManager* main = nullptr;
    Orbek::Managers::Events::EventManager* bus = nullptr;
    Orbek::Managers::PoolingManager* pools = nullptr;
    Orbek::Strondel::InGameManager* igm = nullptr;
    platform::SceneObject* player = nullptr;
    PlayerHP* hp = nullptr;

    // `extraPools`: more pooled kinds, each with its template's JSON (bullets, impacts).
    explicit EnemyLevel(bool modelHasAnimations = true,
                        const std::vector<std::pair<PoolID, std::string>>& extraPools = {}) {
        content.Write("templates/Shell.json", R"({"root": {"name": "Shell", "active": false, "components": [
            {"type": "PoolElement"}, {"type": "NavMeshAgent", "fields": {"speed": 0}},
            {"type": "EnemyBase"}, {"type": "EnemyNavMeshMove"}, {"type": "EnemyAnimationSwitch"},
            {"type": "EnemyDamageDealer"}, {"type": "EnemySkillListener"}, {"type": "SphereCollider"}]}})");
        content.Write(
            "templates/Model.json",
            std::string(R"({"root": {"name": "Model", "active": false, "components": [{"type": "PoolElement"})") +
                (modelHasAnimations ? R"(, {"type": "VertexAnimPlayer", "fields": {"animations": [
                {"name": "Attack"}, {"name": "Hit", "loop": false}, {"name": "Run"}], "defaultAnimation": 2}})"
                                    : "") +
                "]}}");
        content.Write("templates/Piece.json", R"({"root": {"name": "Piece", "active": false, "components": [
            {"type": "PoolElement"}, {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
            {"type": "SphereCollider", "enabled": false}]}})");
        content.Write("templates/Boom.json", R"({"root": {"name": "Boom", "active": false, "components": [
            {"type": "PoolElement"}, {"type": "ParticleSystem", "fields": {"duration": 1, "startLifetime": 0.5}}]}})");
        // The table holds one entry per PoolID, in order; kinds this level does not use stay empty.
        std::string table = R"({"type": "ScriptablePooling", "fields": {"poolObjects": [)";
        std::vector<std::string> templates = {"",     "Shell", "", "Piece", "", "", "",
                                              "Boom", "",      "", "",      "", "", "Model"};
        for (const auto& [id, json] : extraPools) {
            const auto at = static_cast<std::size_t>(id);
            if (templates.size() <= at) templates.resize(at + 1);
            templates[at] = std::string(PoolIDName(id));
            content.Write("templates/" + templates[at] + ".json", json);
        }
        for (int i = 0; i < static_cast<int>(templates.size()); ++i) {
            if (i > 0) table += ", ";
            table += std::string(R"({"poolName": ")") + std::string(PoolIDName(static_cast<PoolID>(i))) + "\"";
            if (!templates[static_cast<std::size_t>(i)].empty()) {
                table += std::string(R"(, "objectPrefab": {"template": ")") + templates[static_cast<std::size_t>(i)] +
                         R"("}, "objectCount": 4, "goBackOnDisable": true)";
            } else {
                table += R"(, "objectCount": 0)";
            }
            table += "}";
        }
        table += "]}}";
        content.Write("assets/PoolTable.json", table);
        world = std::make_unique<testsupport::TestWorld>();
        content.LoadOrThrow();

        kind.EnemyModel = PoolID::EasyEnemy;
        kind.DeadModel = PoolID::EnemyDeadPieces;
        kind.HealtByGameLevel = {100.0f};
        kind.DamageByGameLevel = {10.0f};
        kind.SpeedByGameLevel = {0.0f};
        kind.AttackRange = 2.0f;
        kind.Scale = 1.2f;
        life.valueCurve = platform::AnimationCurve::Constant(1.0f);
        life.minValue = life.maxValue = 1000.0f;
        params.DefaultAttackDistance = 4.0f;

        main = &world->MakeWith<Orbek::Managers::MainManager>("Main");
        main->eventManager = std::make_unique<Orbek::Managers::Events::EventManager>();
        main->eventManager->Initialize();
        bus = main->eventManager.get();
        bus->Register(EventTypes::OnEnemyDeath, Orbek::Managers::Events::Listener::Of<&Deaths::Hear>(&deaths));

        platform::SceneObject& holder = world->Make("Pools");
        pools = &*holder.AddComponent<Orbek::Managers::PoolingManager>();
        pools->poolParent = &holder.transform();
        pools->poolingData = content.library().GetAsset<Orbek::Managers::Pool::ScriptablePooling>("PoolTable");
        main->poolingManager = pools;
        pools->Initialize();

        auto surface = world->Make("Ground").AddComponent<platform::NavMeshSurface>();
        surface->size = glm::vec3(40.0f, 0.0f, 40.0f);

        player = &world->Make("Player");
        player->SetTag("Player");
        hp = &*player->AddComponent<PlayerHP>();
        hp->Life = &life;
        hp->Setup();

        igm = &world->MakeWith<Orbek::Strondel::InGameManager>("InGameManager");
        igm->playerOBJ = player;
        main->IGM = igm;
        params.SetGameState(GameState::Playing);
        world->Step();
    }
    ~EnemyLevel() { world.reset(); }

    // A shell from its pool, set up as the kind at `position`, then activated as spawners do.
    Orbek::Strondel::EnemyBase* Spawn(const glm::vec3& position, platform::SceneObject* target = nullptr) {
        platform::SceneObject* shell = pools->GetGameObjectById(PoolID::EnemyBase).Get();
        if (!shell) return nullptr;
        auto* enemy = shell->GetComponent<Orbek::Strondel::EnemyBase>();
        enemy->Set(&kind, target ? target : player, position);
        if (!enemy->RemovedDuringSet()) shell->SetActive(true);
        return enemy;
    }

    // Hits the player has taken, at 10 a hit.
    int Hits() const { return static_cast<int>(hp->GetTotalDamageTaken() / 10.0f + 0.5f); }
};

}  // namespace enemytest
