#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "enemies/EnemyBase.h"
#include "framework/boot/MainManager.h"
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

namespace testsupport {

// A pool table with one entry per PoolID, in order, for the first `templates.size()` ids: a named
// template gets `objectCount` objects that go back to their pool when disabled; an empty name
// leaves its pool empty.
inline std::string PoolTableJson(const std::vector<std::string>& templates, int objectCount) {
    std::string table = R"({"type": "ScriptablePooling", "fields": {"poolObjects": [)";
    for (std::size_t i = 0; i < templates.size(); ++i) {
        if (i > 0) table += ", ";
        table += std::string(R"({"poolName": ")") + std::string(PoolIDName(static_cast<PoolID>(i))) + "\"";
        if (!templates[i].empty()) {
            table += std::string(R"(, "objectPrefab": {"template": ")") + templates[i] + R"("}, "objectCount": )" +
                     std::to_string(objectCount) + R"(, "goBackOnDisable": true)";
        } else {
            table += R"(, "objectCount": 0)";
        }
        table += "}";
    }
    return table + "]}}";
}

// The main manager with its event bus ready.
inline Orbek::Managers::MainManager& MakeMainManager(TestWorld& world) {
    auto& main = world.MakeWith<Orbek::Managers::MainManager>("Main");
    main.eventManager = std::make_unique<Orbek::Managers::Events::EventManager>();
    main.eventManager->Initialize();
    return main;
}

// The pooling manager over the loaded "PoolTable", filled and known to `main`.
inline Orbek::Managers::PoolingManager& MakePoolingManager(TestWorld& world, TempContent& content,
                                                           Orbek::Managers::MainManager& main) {
    platform::SceneObject& holder = world.Make("Pools");
    auto& pools = *holder.AddComponent<Orbek::Managers::PoolingManager>();
    pools.poolParent = &holder.transform();
    pools.poolingData = content.library().GetAsset<Orbek::Managers::Pool::ScriptablePooling>("PoolTable");
    main.poolingManager = &pools;
    pools.Initialize();
    return pools;
}

// The small playing level the enemy, skill and weapon suites share, built in steps so that each
// suite can put its own listeners and objects in between: Open (pool table, world, content), then
// MakeBus, MakePools, MakeGround, MakePlayer, optionally MakePlayerHealth, and Start.
struct TestLevel {
    TempContent content;
    Orbek::Strondel::EnemyData kind;
    IncrementingProperty life;
    GameParameters params;
    std::unique_ptr<TestWorld> world;
    Orbek::Managers::MainManager* main = nullptr;
    Orbek::Managers::Events::EventManager* bus = nullptr;
    Orbek::Managers::PoolingManager* pools = nullptr;
    Orbek::Strondel::InGameManager* igm = nullptr;
    platform::SceneObject* player = nullptr;
    PlayerHP* hp = nullptr;

    // The world is gone before the level's parts it points into.
    ~TestLevel() { world.reset(); }

    // Writes the pool table, makes the world and loads the content written so far.
    void Open(const std::string& poolTable, std::uint32_t seed = 1234) {
        content.Write("assets/PoolTable.json", poolTable);
        world = std::make_unique<TestWorld>(seed);
        content.LoadOrThrow();
    }

    // One enemy kind with 100 health that stands still, so distances stay where a test puts them.
    void SetStandingKind(float damage, float attackRange, float scale) {
        kind.EnemyModel = PoolID::EasyEnemy;
        kind.DeadModel = PoolID::EnemyDeadPieces;
        kind.HealtByGameLevel = {100.0f};
        kind.DamageByGameLevel = {damage};
        kind.SpeedByGameLevel = {0.0f};
        kind.AttackRange = attackRange;
        kind.Scale = scale;
    }

    void MakeBus() {
        main = &MakeMainManager(*world);
        bus = main->eventManager.get();
    }
    void MakePools() { pools = &MakePoolingManager(*world, content, *main); }
    void MakeGround(float size) {
        auto surface = world->Make("Ground").AddComponent<platform::NavMeshSurface>();
        surface->size = glm::vec3(size, 0.0f, size);
    }
    void MakePlayer() {
        player = &world->Make("Player");
        player->SetTag("Player");
    }
    // The player's health: `health` points that do not grow with the level.
    void MakePlayerHealth(float health) {
        life.valueCurve = platform::AnimationCurve::Constant(1.0f);
        life.minValue = life.maxValue = health;
        hp = &*player->AddComponent<PlayerHP>();
        hp->Life = &life;
        hp->Setup();
    }
    // The in-game manager with the player, the game playing and one frame run.
    void Start() {
        igm = &world->MakeWith<Orbek::Strondel::InGameManager>("InGameManager");
        igm->playerOBJ = player;
        main->IGM = igm;
        params.SetGameState(GameState::Playing);
        world->Step();
    }

    // A shell from its pool, set up as the kind at `position` chasing `target` (the player when
    // null) and activated as spawners do, unless setting it up took it away.
    Orbek::Strondel::EnemyBase* SpawnShell(const glm::vec3& position, platform::SceneObject* target = nullptr) {
        platform::SceneObject* shell = pools->GetGameObjectById(PoolID::EnemyBase).Get();
        if (!shell) return nullptr;
        auto* enemy = shell->GetComponent<Orbek::Strondel::EnemyBase>();
        enemy->Set(&kind, target ? target : player, position);
        if (!enemy->RemovedDuringSet()) shell->SetActive(true);
        return enemy;
    }
};

}  // namespace testsupport
