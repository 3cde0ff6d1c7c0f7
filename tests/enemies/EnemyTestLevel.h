#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "enemies/EnemyArg.h"
#include "enemies/EnemyBase.h"
#include "framework/events/EventManager.h"
#include "support/TestLevel.h"

namespace enemytest {

// Listens for enemy deaths and keeps the ids in the order they arrive. A record of another type
// adds an empty id, so an unexpected event still shows up in the count.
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
struct EnemyLevel : testsupport::TestLevel {
    Deaths deaths;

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
        std::vector<std::string> templates = {"",     "Shell", "", "Piece", "", "", "",
                                              "Boom", "",      "", "",      "", "", "Model"};
        for (const auto& [id, json] : extraPools) {
            const auto at = static_cast<std::size_t>(id);
            if (templates.size() <= at) templates.resize(at + 1);
            templates[at] = std::string(PoolIDName(id));
            content.Write("templates/" + templates[at] + ".json", json);
        }
        Open(testsupport::PoolTableJson(templates, 4));

        SetStandingKind(10.0f, 2.0f, 1.2f);
        params.DefaultAttackDistance = 4.0f;

        MakeBus();
        bus->Register(EventTypes::OnEnemyDeath, Orbek::Managers::Events::Listener::Of<&Deaths::Hear>(&deaths));
        MakePools();
        MakeGround(40.0f);
        MakePlayer();
        MakePlayerHealth(1000.0f);
        Start();
    }
    ~EnemyLevel() { world.reset(); }

    // A shell from its pool, set up as the kind at `position`, then activated as spawners do.
    Orbek::Strondel::EnemyBase* Spawn(const glm::vec3& position, platform::SceneObject* target = nullptr) {
        return SpawnShell(position, target);
    }

    // Hits the player has taken, at 10 a hit.
    int Hits() const { return static_cast<int>(hp->GetTotalDamageTaken() / 10.0f + 0.5f); }
};

}  // namespace enemytest
