#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "enemies/EnemyBase.h"
#include "enemies/PushEventArgument.h"
#include "enemies/SlowDownEventArgument.h"
#include "framework/events/EventManager.h"
#include "platform/loop/Time.h"
#include "skills/ActiveSkill.h"
#include "skills/ActiveSkillSpawnEventArgs.h"
#include "skills/CircularDirectDamageArgument.h"
#include "skills/DetectorArgument.h"
#include "support/TestLevel.h"

namespace weapontest {

// A spawn skill as the weapons read it: its push strength and offset.
struct SpawnSkill : ActiveSkill {
    std::string BaseClass() const override { return "SpawnSkill"; }
    std::string ArgumentClass() const override { return "ActiveSkillSpawnEventArgs"; }
    std::string ExecutorClass() const override { return "ActiveSkillSpawnExecutor"; }
    SkillArgument* CreateEffectArgument(platform::SceneObject& caster) override {
        SkillArgument& a = ArgumentOf<ActiveSkillSpawnEventArgs>();
        StampArgument(a, caster);
        return &a;
    }
    float GetNextCastTime() override { return 1.0f; }
    float GetDuration() override { return 1.0f; }
};

// What the weapons raise, with the game time of each raise.
struct Raised {
    struct Damage {
        float time, damage, range;
        glm::vec3 center;
    };
    struct Push {
        float time, strength, range;
        glm::vec3 center;
    };
    struct Slow {
        float time, strength, range, duration;
        glm::vec3 center;
    };
    std::vector<Damage> damages;
    std::vector<Push> pushes;
    std::vector<Slow> slows;
    std::vector<float> detections;
    void OnDamage(Orbek::Managers::Events::EventArgs* args) {
        auto* a = dynamic_cast<CircularDirectDamageArgument*>(args);
        if (a) damages.push_back({platform::Time::GameTime(), a->damage, a->range, a->center});
    }
    void OnPush(Orbek::Managers::Events::EventArgs* args) {
        auto* a = dynamic_cast<PushEventArgument*>(args);
        if (a) pushes.push_back({platform::Time::GameTime(), a->strength, a->range, a->center});
    }
    void OnSlow(Orbek::Managers::Events::EventArgs* args) {
        auto* a = dynamic_cast<SlowDownEventArgument*>(args);
        if (a) slows.push_back({platform::Time::GameTime(), a->strength, a->range, a->duration, a->center});
    }
    void OnDetect(Orbek::Managers::Events::EventArgs* args) {
        auto* a = dynamic_cast<DetectorArgument*>(args);
        if (!a) return;
        detections.push_back(platform::Time::GameTime());
    }
};

// Pool templates by PoolID name, each the text of a root object.
using Templates = std::vector<std::pair<std::string, std::string>>;

// A level for the weapons: the bus, pools (enemy shells tagged "Enemy" with their damage
// applier and detector listener, models, pieces,
// explosions, bullets, impacts, and the weapons' own kinds), a 40 x 40 ground, a player at the
// origin, the in-game manager and one enemy kind that stands still with 100 health.
struct WeaponLevel : testsupport::TestLevel {
    Raised raised;

    // `templates` adds or replaces pool templates by PoolID name: {"AutoBullet", "{...root...}"}.
    explicit WeaponLevel(const Templates& templates = {}, bool listenToAreaEvents = true) {
        std::vector<std::pair<std::string, std::string>> all = {
            {"EnemyBase", R"({"name": "Shell", "tag": "Enemy", "active": false, "components": [
                {"type": "PoolElement"}, {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
                {"type": "SphereCollider", "fields": {"radius": 0.5}},
                {"type": "NavMeshAgent", "fields": {"speed": 0}}, {"type": "EnemyBase"}, {"type": "EnemyNavMeshMove"},
                {"type": "EnemyAnimationSwitch"}, {"type": "EnemySkillListener"},
                {"type": "CircularDirectDamageApplier"}, {"type": "DetectorListener"}]})"},
            {"EasyEnemy", R"({"name": "Model", "active": false, "components": [{"type": "PoolElement"}]})"},
            {"EnemyDeadPieces", R"({"name": "Piece", "active": false, "components": [{"type": "PoolElement"},
                {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
                {"type": "SphereCollider", "enabled": false}]})"},
            {"ExplosionParticle", R"({"name": "Boom", "active": false, "components": [{"type": "PoolElement"},
                {"type": "ParticleSystem", "fields": {"duration": 1, "startLifetime": 0.5}}]})"},
            {"BulletImpact", R"({"name": "Impact", "active": false, "components": [{"type": "PoolElement"},
                {"type": "ParticleSystem", "fields": {"duration": 0.2, "startLifetime": 0.2}}]})"},
            {"AutoBullet", R"({"name": "Bullet", "active": false, "components": [{"type": "PoolElement"}]})"},
        };
        for (const auto& [name, root] : templates) {
            bool replaced = false;
            for (auto& entry : all) {
                if (entry.first == name) {
                    entry.second = root;
                    replaced = true;
                }
            }
            if (!replaced) all.emplace_back(name, root);
        }
        std::vector<std::string> pooled(kPoolIDNames.size());
        for (std::size_t i = 0; i < kPoolIDNames.size(); ++i) {
            const std::string name(kPoolIDNames[i]);
            const std::string* root = nullptr;
            for (const auto& entry : all) {
                if (entry.first == name) root = &entry.second;
            }
            if (root) {
                content.Write("templates/" + name + ".json", "{\"root\": " + *root + "}");
                pooled[i] = name;
            }
        }
        Open(testsupport::PoolTableJson(pooled, 2));

        SetStandingKind(0.0f, 0.1f, 1.0f);

        MakeBus();
        if (listenToAreaEvents) {
            using Orbek::Managers::Events::Listener;
            bus->Register(EventTypes::DirectDamage, Listener::Of<&Raised::OnDamage>(&raised));
            bus->Register(EventTypes::OnEnemyPush, Listener::Of<&Raised::OnPush>(&raised));
            bus->Register(EventTypes::OnEnemySlow, Listener::Of<&Raised::OnSlow>(&raised));
            bus->Register(EventTypes::MineDetectorSignal, Listener::Of<&Raised::OnDetect>(&raised));
        }

        MakePools();
        MakeGround(40.0f);
        MakePlayer();
        Start();
    }
    ~WeaponLevel() { world.reset(); }

    // A standing enemy at `position`; it answers area damage and detection queries.
    Orbek::Strondel::EnemyBase* Spawn(const glm::vec3& position) {
        Orbek::Strondel::EnemyBase* enemy = SpawnShell(position);
        return enemy && enemy->RemovedDuringSet() ? nullptr : enemy;
    }

    // Game time now.
    static float Now() { return platform::Time::GameTime(); }
    // Steps frames until `seconds` of game time have passed.
    void Run(float seconds) { world->Advance(seconds); }

    // The level's end as the game runs it: every pooled object taken back.
    void EndLevel() { bus->InvokeEvent(EventTypes::LevelFinish); }
};

// A spawn record as the spawn skill fills it.
inline ActiveSkillSpawnEventArgs Record(SpawnSkill& skill, float damage, float range, float duration, int level = 1) {
    ActiveSkillSpawnEventArgs record;
    record.Skill = &skill;
    record.damage = damage;
    record.range = range;
    record.duration = duration;
    record.currentlvl = level;
    return record;
}

}  // namespace weapontest
