#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "enemies/EnemyBase.h"
#include "support/TestLevel.h"

namespace skilltest {

// A level for the skills: pooled enemy shells carrying the skill listener and both damage
// appliers, on layer 8, with 100 health and no speed (so distances stay where a test puts them);
// a pooled "LandMine" that records the spawn record it is given (SpawnProbe); a player at the
// origin facing +z, the game parameters' player and the in-game manager's.
struct SkillLevel : testsupport::TestLevel {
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
        Open(testsupport::PoolTableJson({"", "Shell", "", "Piece", "Mine", "", "", "Boom", "", "", "", "", "", "Model"},
                                        4),
             seed);

        SetStandingKind(0.0f, 0.1f, 1.0f);
        params.DefaultAttackDistance = 0.1f;

        MakeBus();
        MakePools();
        MakeGround(60.0f);
        MakePlayer();
        MakePlayerHealth(1000.0f);
        params.PlayerInstance = player;
        Start();
    }
    ~SkillLevel() { world.reset(); }

    // A shell from its pool, set up as the kind at `position` and activated as spawners do.
    Orbek::Strondel::EnemyBase* Spawn(const glm::vec3& position) { return SpawnShell(position); }
};

}  // namespace skilltest
