/*
 * Builds a working main turret in a stepped test world and checks how it scans, turns, shoots,
 * seats the player and swaps models, and how its pooled bullets hit. Tests build their own rig,
 * drive it with events, direct calls and advancing time, then read shot counts, muzzle flashes,
 * transforms and recorded payloads. The waits follow from the rate r = 2: a scan every 2 / r = 1
 * s, a turn of 1 / r = 0.5 s, seated shots 0.5 s apart. The time scale is set through static
 * calls, so a test that changes it puts it back to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "enemies/BossBase.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyTestLevel.h"
#include "framework/events/BoolArgs.h"
#include "framework/events/EventRunner.h"
#include "framework/events/IntArgs.h"
#include "platform/loop/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/SphereCollider.h"
#include "platform/presentation/ParticleSystem.h"
#include "player/IPlayerInputAdapter.h"
#include "weapons/NuzzleHolder.h"
#include "weapons/TurretProjectile.h"
#include "weapons/TurretScripts.h"

using Orbek::Managers::Events::BoolArgs;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventRunner;
using Orbek::Managers::Events::IntArgs;
using Orbek::Managers::Events::Listener;
using Orbek::Strondel::EnemyBase;

namespace {

// A drag held in one direction.
class HeldDrag : public platform::Behaviour, public IPlayerInputAdapter {
public:
    glm::vec3 input{0.0f};
    glm::vec3 getInput() override { return input; }
    // A zero vector means no drag. A NaN component makes the length NaN, which is not greater than
    // zero, so a broken drag reports no hold while getInput still hands out the NaN.
    bool isHold() override { return glm::length(input) > 0.0f; }
};

const char* kBullet = R"({"root": {"name": "TurretBullet", "active": false, "components": [
    {"type": "PoolElement"}, {"type": "SphereCollider", "fields": {"radius": 0.15, "isTrigger": true}},
    {"type": "TurretProjectile"}]}})";
const char* kImpact = R"({"root": {"name": "BulletImpact", "active": false, "components": [
    {"type": "PoolElement"}, {"type": "ParticleSystem", "fields": {"duration": 0.2, "startLifetime": 0.2}}]}})";

// Stands in for the game's event listeners and keeps the payloads in order of arrival. The bus is
// given its address, so it has to stay in place while events are being sent.
struct Heard {
    std::vector<bool> modes;
    std::vector<int> cameras;
    void Mode(EventArgs* args) {
        // The cast gives null for a missing or different payload, and that is recorded as false. A
        // false entry therefore does not prove that a BoolArgs arrived, but a true one does.
        auto* b = dynamic_cast<BoolArgs*>(args);
        modes.push_back(b && b->value);
    }
    void Camera(EventArgs* args) {
        auto* i = dynamic_cast<IntArgs*>(args);
        // A payload that is not an IntArgs is kept as -1, so it still shows up as an entry and
        // cannot pass for camera 1 or 2.
        cameras.push_back(i ? i->value : -1);
    }
};

// The main turret as its template builds it: a head with one model per fire-rate level (1, 3 and
// 2 barrels), a seat, a place to put the player down, a collider, an obstacle and a drag of its own.
struct TurretLevel {
    enemytest::EnemyLevel level{true, {{PoolID::TurretBullet, kBullet}, {PoolID::BulletImpact, kImpact}}};
    // The turret gets a pointer to this, so a test can change the level after construction. The
    // shown model follows only once Upgrade or the update event has run.
    IncrementingProperty rate;
    TurretScripts* turret = nullptr;
    HeldDrag* drag = nullptr;
    std::vector<NuzzleHolder*> models;
    // Indexed by model and then barrel, in the same order as `models`, so barrels[1][2] is the
    // third muzzle of the three-barrel model.
    std::vector<std::vector<platform::ParticleSystem*>> barrels;
    platform::Transform* head = nullptr;
    platform::Transform* seat = nullptr;
    platform::Transform* dump = nullptr;
    Heard heard;

    // Wires the turret while its root is inactive, so that head, seat, rate and models are all set
    // before it first becomes active. The tests rely on the constructor returning with a started
    // turret whose scan cycle is running.
    explicit TurretLevel(glm::vec3 at = {10, 0.5f, 10}) {
        rate.valueCurve = platform::AnimationCurve::Constant(1.0f);
        // Minimum and maximum are equal, so a level changes which model is shown while the shot
        // interval stays at 0.5 s.
        rate.minValue = rate.maxValue = 2.0f;  // shots per second
        rate.maxLevel = 2;
        platform::SceneObject& root = level.world->Make("MainTurret");
        root.SetActive(false);
        root.transform().SetPosition(at);
        platform::SceneObject& headObject = level.world->Make("Head", &root);
        head = &headObject.transform();
        for (int barrelCount : {1, 3, 2}) {
            platform::SceneObject& model = level.world->Make("Model", &headObject);
            NuzzleHolder* holder = &*model.AddComponent<NuzzleHolder>();
            std::vector<platform::ParticleSystem*> flashes;
            for (int b = 0; b < barrelCount; ++b) {
                platform::SceneObject& barrel = level.world->Make("Barrel", &model);
                // Spreads the barrels 0.3 apart from the left: three land at x = -0.3, 0 and 0.3,
                // two at -0.3 and 0, and a single one at -0.3.
                barrel.transform().SetLocalPosition({0.3f * static_cast<float>(b) - 0.3f, 0.0f, 0.0f});
                platform::SceneObject& muzzle = level.world->Make("Muzzle", &barrel);
                muzzle.transform().SetLocalPosition({0, 0, 0.6f});
                platform::ParticleSystem* flash = &*muzzle.AddComponent<platform::ParticleSystem>();
                // A tenth of the 0.5 s between shots, so a flash is over long before the same
                // barrel can fire again.
                flash->duration = 0.05f;
                flash->startLifetime = 0.05f;
                holder->Nuzzles.emplace_back(flash);
                flashes.push_back(flash);
            }
            models.push_back(holder);
            barrels.push_back(flashes);
        }
        seat = &level.world->Make("Seat", &root).transform();
        seat->SetLocalPosition({0, 1, -0.5f});
        dump = &level.world->Make("Dump", &root).transform();
        dump->SetLocalPosition({0, 0, -3});
        root.AddComponent<platform::SphereCollider>();
        root.AddComponent<platform::NavMeshObstacle>()->SetEnabled(false);
        // Nobody hands this adapter over. The turret picks it up from its own object, which a
        // later test confirms by reading InputAdapter() before any successful SetInputAdapter
        // call.
        drag = &*root.AddComponent<HeldDrag>();
        turret = &*root.AddComponent<TurretScripts>();
        turret->Turrethead = head;
        turret->SitPos = seat;
        turret->Dumpingpos = dump;
        turret->FireRate = &rate;
        // The position in this list is the fire-rate level that shows the model, so the order must
        // stay 1, 3, 2 barrels for the tests' level numbers to hold.
        for (NuzzleHolder* m : models) turret->Models.emplace_back(m);
        // Both mode events share one handler, so their payloads end up in one sequence.
        // Registering before the root is activated means nothing sent during start-up is missed.
        level.bus->Register(EventTypes::TurretModeActivated, Listener::Of<&Heard::Mode>(&heard));
        level.bus->Register(EventTypes::TurretModeDeactivated, Listener::Of<&Heard::Mode>(&heard));
        level.bus->Register(EventTypes::ChangeCam, Listener::Of<&Heard::Camera>(&heard));
        root.SetActive(true);
        level.world->Step();  // started
        // Called by hand after the first step, because this is what sets the scan cycle going.
        // Activating the object again later does not do it.
        turret->OnSceneLoadComplete();
    }

    // Flashes so far, barrel by barrel, of the model for `level`.
    std::vector<int> Flashes(int model) const {
        std::vector<int> out;
        for (const platform::ParticleSystem* p : barrels[static_cast<std::size_t>(model)])
            out.push_back(p->playCount());
        return out;
    }
    // An enemy of the fixture's kind at `at`, tagged as the shipped shells are.
    EnemyBase* Enemy(glm::vec3 at) {
        // Spawn's result is checked before tagging, and a null is passed on to the caller. The tag
        // matters because bullets tell enemies from other colliders by it.
        EnemyBase* enemy = level.Spawn(at);
        if (enemy) enemy->gameObject().SetTag("Enemy");
        return enemy;
    }
    // Steps until the turret fires (at most `frames`); which barrel of `model` fired, -1 for none.
    int NextShot(int model, int frames = 120) {
        // Takes both counts before stepping and compares them afterwards, so earlier shots do not
        // matter. The default 120 frames are about 2 s, four shot intervals at r = 2. A shot from
        // a model other than the one asked for also ends the wait, but gives -1 because none of
        // the watched flashes changed.
        const int shots = turret->ShotsFired();
        const std::vector<int> before = Flashes(model);
        for (int f = 0; f < frames && turret->ShotsFired() == shots; ++f) level.world->Step();
        const std::vector<int> after = Flashes(model);
        for (std::size_t b = 0; b < after.size(); ++b) {
            // Returns the lowest barrel whose count changed, so two barrels flashing in one frame
            // would be reported as the first of them.
            if (after[b] != before[b]) return static_cast<int>(b);
        }
        return -1;
    }
};

}  // namespace

// The two distances lie on either side of the turret's range. A fresh rig per case keeps the
// turned pose and the damage of the near case out of the far one.
TEST(TurretScripts, OnItsOwnItFiresAtAnEnemyFiveUnitsAwayButNotAtOneEightUnitsAway) {
    struct Case {
        float distance;
        bool fires;
    };
    for (const Case c : {Case{5.0f, true}, Case{8.0f, false}}) {
        TurretLevel rig;
        const glm::vec3 turretAt = rig.turret->transform().position();
        // Taken before any scan, so the far case can require exactly the same rotation afterwards.
        const glm::quat facing = rig.turret->transform().rotation();
        EnemyBase* enemy = rig.Enemy({turretAt.x + c.distance, 0.0f, turretAt.z});
        ASSERT_NE(enemy, nullptr);
        rig.level.world->Advance(3.0);  // three scans at r = 2
        EXPECT_EQ(rig.turret->ShotsFired() > 0, c.fires) << c.distance;
        if (c.fires) {
            // Turned to face it, and its bullets reach it.
            const glm::vec3 toEnemy = glm::normalize(enemy->transform().position() - turretAt);
            EXPECT_GT(glm::dot(rig.turret->transform().forward(), toEnemy), 0.99f);
            EXPECT_GT(enemy->GetTotalDamageTaken(), 0.0f);
            // Equality holds only if no bullet is still in the air at the end. Five units at 15
            // units a second take about a third of a second, so a changed wait could leave the
            // shot count one ahead of the damage.
            EXPECT_EQ(enemy->GetTotalDamageTaken(), static_cast<float>(rig.turret->ShotsFired()))
                << "1 damage a bullet, each bullet a hit";
        } else {
            EXPECT_EQ(rig.turret->transform().rotation(), facing) << "no turn without a target";
        }
    }
}

// Tells real time from game time by stopping the game between a scan and the shot it leads to. The
// enemy starts 9 units away, out of range, and is moved to 4 units only after the first 1.5 s have
// shown no shot.
TEST(TurretScripts, ItScansEveryTwoOverRSecondsOfRealTimeAndCountsItsKills) {
    TurretLevel rig;
    // Has to be set before the enemy is spawned. With 1 damage a bullet, three life means exactly
    // three shots to a kill.
    rig.level.kind.HealtByGameLevel = {3.0f};
    const glm::vec3 turretAt = rig.turret->transform().position();
    EnemyBase* enemy = rig.Enemy({turretAt.x + 9.0f, 0.0f, turretAt.z});
    rig.level.world->Advance(1.5);
    EXPECT_EQ(rig.turret->ShotsFired(), 0);
    enemy->GetComponent<platform::NavMeshAgent>()->Warp({turretAt.x + 4.0f, 0.0f, turretAt.z});
    rig.level.world->Step(2);
    // The game stands still; the scan does not: it finds the enemy and starts to turn.
    platform::Time::SetTimeScale(0.0f);
    // Seventy frames are about 1.17 s, longer than the 1 s between scans, so at least one scan
    // falls inside the pause whatever the phase of the cycle.
    rig.level.world->Step(70);
    EXPECT_EQ(rig.turret->ShotsFired(), 0) << "the turn runs in game time";
    platform::Time::SetTimeScale(1.0f);
    // Long enough for the 0.5 s turn and one shot, too short for a second one.
    rig.level.world->Advance(0.55);  // the turn of 1 / r, begun during the pause, ends in this
    EXPECT_EQ(rig.turret->ShotsFired(), 1);
    rig.level.world->Advance(4.0);
    EXPECT_TRUE(enemy->IsDead()) << "three bullets for three life";
    EXPECT_EQ(rig.turret->Kills(), 1);
    EXPECT_EQ(rig.level.deaths.enemies.size(), 1u);
}

// Follows one full stay in the seat: the switch of parent, collider, obstacle and camera, the
// firing rhythm, and then the way back. Some changes are immediate and others take time, so checks
// made directly after an event must stay ahead of any stepping.
TEST(TurretScripts, SeatedItFiresRShotsASecondOverItsBarrelsInTurnAndPutsThePlayerDownAfter) {
    TurretLevel rig;
    rig.rate.Level = 1;  // the three-barrel model
    // The level alone changes nothing on the turret. Upgrade has to run before the mode starts, or
    // the shots would come from the one-barrel model and NextShot(1) would give -1.
    rig.turret->Upgrade(nullptr);
    EventRunner::TriggerTurretMode();
    EXPECT_EQ(rig.heard.modes, std::vector<bool>{true});
    EXPECT_EQ(rig.heard.cameras, std::vector<int>{2});
    EXPECT_EQ(rig.level.player->transform().parent(), rig.seat);
    EXPECT_FALSE(rig.turret->GetComponent<platform::SphereCollider>()->enabled());
    EXPECT_TRUE(rig.turret->GetComponent<platform::NavMeshObstacle>()->enabled());

    // The first shot on the next frame, then one every 1 / r = 0.5 s: barrels 0, 1, 2, 0.
    std::vector<int> order;
    std::vector<float> times;
    for (int i = 0; i < 4; ++i) {
        order.push_back(rig.NextShot(1));
        times.push_back(platform::Time::GameTime());
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
    // Shots fall on frame boundaries, so the interval may be off by one frame. 1/59 is slightly
    // wider than a frame at 60 a second and leaves room for rounding.
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.5f, 1.0f / 59.0f) << i;
    // The parent changes at once, but the player's place in the seat is checked only after this
    // wait, when the local position has reached zero.
    rig.level.world->Advance(0.3);
    EXPECT_NEAR(glm::length(rig.level.player->transform().localPosition()), 0.0f, 1e-4f) << "seated";

    Orbek::Managers::Events::BoolArgs off(false);
    EventRunner::TurretModeDeactive(&off);
    EXPECT_EQ(rig.heard.cameras, (std::vector<int>{2, 1}));
    EXPECT_EQ(rig.level.player->transform().parent(), nullptr);
    EXPECT_FALSE(rig.turret->GetComponent<platform::NavMeshObstacle>()->enabled());
    const int shots = rig.turret->ShotsFired();
    rig.level.world->Advance(0.3);
    EXPECT_NEAR(glm::distance(rig.level.player->transform().position(), rig.dump->position()), 0.0f, 1e-3f);
    EXPECT_FALSE(rig.turret->GetComponent<platform::SphereCollider>()->enabled()) << "back only after 0.5 s";
    // The two waits of 0.3 s lie around the 0.5 s delay: at 0.3 s the collider must still be off,
    // at 0.6 s it must be on.
    rig.level.world->Advance(0.3);
    EXPECT_TRUE(rig.turret->GetComponent<platform::SphereCollider>()->enabled());
    EXPECT_EQ(rig.turret->ShotsFired(), shots) << "no enemy near: no shot on its own";
}

// Changes level while the player is seated and shooting, so the barrel order has to start over in
// the middle of firing.
TEST(TurretScripts, AnUpgradeShowsTheModelOfTheFireRateLevelAndStartsAtItsFirstBarrel) {
    TurretLevel rig;
    auto shown = [&rig] {
        std::vector<bool> out;
        for (NuzzleHolder* m : rig.models) out.push_back(m->gameObject().activeSelf());
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(rig.turret->activenuzzle.Get(), rig.models[0]);

    EventRunner::TriggerTurretMode();
    // A one-barrel model can only answer 0 here. The shot matters because it moves the barrel
    // order on before the switch.
    EXPECT_EQ(rig.NextShot(0), 0);
    rig.rate.Level = 2;
    EventRunner::MainTurretUpdated();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(rig.turret->activenuzzle.Get(), rig.models[2]);
    EXPECT_EQ(rig.NextShot(2), 0) << "the new model's first barrel";
    EXPECT_EQ(rig.NextShot(2), 1);

    // A level past the last model shows the last one, said once.
    rig.rate.Level = 7;
    // Level 7 is past the last index, 2, so the last model stays. The second update repeats the
    // same level to show that the message is not logged again.
    EventRunner::MainTurretUpdated();
    EventRunner::MainTurretUpdated();
    EXPECT_EQ(rig.turret->activenuzzle.Get(), rig.models[2]);
    EXPECT_EQ(rig.level.world->logs().Count("no model for fire-rate level 7"), 1u);
}

// Runs all cases on one rig with the player seated throughout, so each case has to clear what the
// one before left: head rotation, time scale and drag.
TEST(TurretScripts, SeatedTheDragTurnsTheHeadInPlayOnlyAndNeverToANonsenseDirection) {
    TurretLevel rig;
    EventRunner::TriggerTurretMode();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        glm::vec3 input;
        GameState state;
        float timeScale;
        bool turns;
    };
    const std::vector<Case> cases = {
        {"right, playing", {1, 0, 0}, GameState::Playing, 1, true},
        {"back, during a wave warning", {0, 0, -1}, GameState::WaveWarning, 1, true},
        {"left, on the fail panel", {-1, 0, 0}, GameState::Fail, 1, false},
        {"left, time stopped", {-1, 0, 0}, GameState::Playing, 0, false},
        {"no drag", {0, 0, 0}, GameState::Playing, 1, false},
        {"a broken drag", {nan, 0, 1}, GameState::Playing, 1, false},
    };
    for (const Case& c : cases) {
        rig.head->SetLocalRotation(glm::quat(1, 0, 0, 0));
        rig.level.world->Advance(1.1);  // the head's return tween of an earlier case is over
        // Set again because the return tween may have moved the head during the wait. Each case
        // has to start looking along +z for the last check to mean anything.
        rig.head->SetLocalRotation(glm::quat(1, 0, 0, 0));
        if (rig.level.params.State != c.state) rig.level.params.SetGameState(c.state);
        platform::Time::SetTimeScale(c.timeScale);
        rig.drag->input = c.input;
        rig.level.world->Step(2);
        // Restored before the checks, which read only the head's pose. With time still stopped,
        // the next case's wait could not finish a tween that runs in game time.
        platform::Time::SetTimeScale(1.0f);
        rig.drag->input = glm::vec3(0.0f);
        const glm::vec3 forward = rig.head->forward();
        ASSERT_TRUE(std::isfinite(forward.x) && std::isfinite(forward.y) && std::isfinite(forward.z)) << c.what;
        if (c.turns) {
            EXPECT_GT(glm::dot(forward, glm::normalize(c.input)), 0.999f) << c.what;
        } else {
            // An unturned head looks along +z and scores 1. Had it followed the drag to the left,
            // (-1, 0, 0), the product would be 0.
            EXPECT_GT(glm::dot(forward, glm::vec3(0, 0, 1)), 0.999f) << c.what;
        }
    }
}

// Takes bullets straight from the pool, so the turret's aiming plays no part. The targets stand
// more than 8 units from the turret at (10, 0.5, 10), so it adds no damage of its own.
TEST(TurretProjectile, ItHitsTheFirstEnemyOrBossOnceAndOtherwiseGoesAfterTwoSeconds) {
    TurretLevel rig;
    Orbek::Managers::PoolingManager* pools = rig.level.pools;
    // With the identity rotation the bullet flies along +z, so a target has to share its x and lie
    // at a greater z.
    auto fire = [&](glm::vec3 from) {
        platform::SceneObject* bullet =
            pools->GetGameObjectById(PoolID::TurretBullet, from, glm::quat(1, 0, 0, 0)).Get();
        return bullet;
    };
    // Nothing in the way: gone after 2 s, flown 15 units a second.
    platform::SceneObject* stray = fire({-15, 0.5f, -15});
    ASSERT_NE(stray, nullptr);
    rig.level.world->Advance(1.0);
    EXPECT_TRUE(stray->activeSelf());
    // Starting at z = -15, one second at 15 units a second ends at z = 0. The 0.3 allowed is a
    // little more than one frame of flight, 0.25.
    EXPECT_NEAR(stray->transform().position().z, 0.0f, 0.3f);
    rig.level.world->Advance(1.1);
    EXPECT_FALSE(stray->activeSelf());

    // An enemy in the way takes 1 and the bullet is gone at once, leaving an impact.
    EnemyBase* enemy = rig.Enemy({-5, 0, 3});
    platform::SceneObject* hit = fire({-5, 0.5f, 1});
    rig.level.world->Advance(0.5);
    EXPECT_FLOAT_EQ(enemy->GetTotalDamageTaken(), 1.0f);
    EXPECT_FALSE(hit->activeSelf());
    EXPECT_NE(rig.level.world->engine().scenes().FindObjectOfType<platform::ParticleSystem>(), nullptr);

    // The boss takes 1 the same way; a collider tagged "Enemy" with no enemy on it is passed by.
    platform::SceneObject& bossObject = rig.level.world->Make("Boss");
    bossObject.SetTag("Boss");
    bossObject.transform().SetPosition({5, 0.5f, 3});
    bossObject.AddComponent<platform::SphereCollider>();
    auto* boss = &*bossObject.AddComponent<Orbek::Strondel::BossBase>();
    boss->Setup(rig.level.player);
    platform::SceneObject& part = rig.level.world->Make("ModelPart");
    part.SetTag("Enemy");
    part.transform().SetPosition({5, 0.5f, 1.5f});
    part.AddComponent<platform::SphereCollider>();
    // Flies from z = 0 past the tagged part at 1.5 to the boss at 3. Were the tag alone enough to
    // stop it, the bullet would be gone before the boss took any damage.
    platform::SceneObject* atBoss = fire({5, 0.5f, 0});
    rig.level.world->Advance(0.5);
    EXPECT_FLOAT_EQ(boss->GetTotalDamageTaken(), 1.0f);
    EXPECT_FALSE(atBoss->activeSelf());
}

// The 2 s put away are longer than the 1 s scan period, so a scan surely comes due while the
// object is inactive. The enemy placed afterwards is well in range, which leaves the ended cycle
// as the reason for no shots.
TEST(TurretScripts, AScanThatFindsNothingWhileTheTurretIsPutAwayEndsItsCycle) {
    TurretLevel rig;
    const glm::vec3 turretAt = rig.turret->transform().position();
    rig.turret->gameObject().SetActive(false);
    rig.level.world->Advance(2.0);
    rig.turret->gameObject().SetActive(true);
    rig.Enemy({turretAt.x + 4.0f, 0.0f, turretAt.z});
    rig.level.world->Advance(3.0);
    EXPECT_EQ(rig.turret->ShotsFired(), 0) << "nothing restarts the cycle until the level loads again";
}

TEST(TurretScripts, ADestroyedTurretLeavesNoScanOrTurnBehind) {
    TurretLevel rig;
    rig.Enemy(rig.turret->transform().position() + glm::vec3(4, -0.5f, 0));
    rig.level.world->Advance(1.2);  // a turn under way
    // Start-up may have logged errors of its own, so only the difference after the destruction
    // counts. At 1.2 s the scan made at 1 s has begun a turn that would last until 1.5 s.
    const std::size_t errors = rig.level.world->logs().CountLevel(platform::LogLevel::Error);
    // From here on rig.turret, rig.head and the other pointers into this object must not be used,
    // which is why only the log is read.
    rig.level.world->engine().Destroy(rig.turret->gameObject());
    rig.level.world->Advance(3.0);
    EXPECT_EQ(rig.level.world->logs().CountLevel(platform::LogLevel::Error), errors);
}

// Another adapter handed to the turret (the autopilot in the seat) steers it from then on; a
// component that is no adapter is refused and changes nothing.
TEST(TurretScripts, SeatedItTurnsByTheAdapterItWasHanded) {
    TurretLevel rig;
    platform::SceneObject& pilotObject = rig.level.world->Make("Pilot");
    HeldDrag* pilot = &*pilotObject.AddComponent<HeldDrag>();
    platform::SphereCollider* notAnAdapter = &*pilotObject.AddComponent<platform::SphereCollider>();
    EXPECT_FALSE(rig.turret->SetInputAdapter(*notAnAdapter));
    EXPECT_EQ(rig.turret->InputAdapter(), rig.drag);
    ASSERT_TRUE(rig.turret->SetInputAdapter(*pilot));
    EXPECT_EQ(rig.turret->InputAdapter(), pilot);
    EventRunner::TriggerTurretMode();
    // The two drags point different ways, so the head's final direction shows which adapter was
    // read. Following the old one would give a product of 0 with +x.
    rig.drag->input = {0, 0, -1};
    pilot->input = {1, 0, 0};
    rig.level.world->Step(2);
    EXPECT_GT(glm::dot(rig.head->forward(), glm::vec3(1, 0, 0)), 0.999f);
}
