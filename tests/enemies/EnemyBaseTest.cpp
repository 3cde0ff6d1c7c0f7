/*
 * Follows a pooled enemy shell through its life: Set dresses it with a kind's model and values,
 * damage gathers or lands, and death or the level's end puts it away. Tests mostly get a shell
 * from EnemyLevel::Spawn, act on it directly or through the bus, and compare the shell, its model
 * and the level's list of reported deaths. A dead shell is deactivated and not destroyed, so its
 * pointer can still be read, and a later spawn may hand out the same one.
 */
#include <gtest/gtest.h>

#include "enemies/EnemyBase.h"
#include "enemies/EnemyNavMeshMove.h"
#include "enemies/EnemyTestLevel.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/presentation/VertexAnimPlayer.h"

using Orbek::Strondel::EnemyBase;
using Orbek::Strondel::EnemyState;

namespace {

constexpr float kParked = EnemyBase::ParkedCoordinate;

}  // namespace

TEST(EnemyBase, SetDressesTheShellAsTheKindOnTheMeshChasingTheTarget) {
    enemytest::EnemyLevel level;
    EnemyBase* enemy = level.Spawn({5.0f, 0.0f, 3.0f});
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(enemy->gameObject().activeInHierarchy());
    EXPECT_EQ(enemy->enemyState, EnemyState::Running);
    EXPECT_FLOAT_EQ(enemy->Health, 100.0f);
    EXPECT_FLOAT_EQ(enemy->maxhp, 100.0f);
    EXPECT_FLOAT_EQ(enemy->Damage, 10.0f);
    EXPECT_EQ(enemy->PlayerBase.Get(), level.player);
    // Registered means that the shell listens for the level's end, which has to put it away even
    // if it never dies.
    EXPECT_TRUE(enemy->registered);
    platform::SceneObject* model = enemy->RawModel.Get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform().parent(), &enemy->transform());
    EXPECT_EQ(model->transform().localScale(), glm::vec3(1.2f));
    EXPECT_EQ(model->transform().localPosition(), glm::vec3(0.0f));
    auto* agent = enemy->GetComponent<platform::NavMeshAgent>();
    EXPECT_TRUE(agent->isOnNavMesh());
    // The agent's radius follows the model's scale: a quarter of 1.2 is 0.3.
    EXPECT_FLOAT_EQ(agent->radius, 1.2f * 0.25f);
    EXPECT_NEAR(enemy->transform().position().x, 5.0f, 0.01f);
    EXPECT_NEAR(enemy->transform().position().z, 3.0f, 0.01f);
    EXPECT_TRUE(level.deaths.enemies.empty());
}

// Three hits of 40 against 100 health: after two, the total is 80 and Health still reads 100; the
// third makes 120, and the whole of it lands as a kill. Code that wants to know how hurt an enemy
// is must therefore read the total taken, not Health.
TEST(EnemyBase, DamageAccumulatesUntilItReachesFullHealthThenLandsAtOnce) {
    enemytest::EnemyLevel level;
    EnemyBase* enemy = level.Spawn({5.0f, 0.0f, 0.0f});
    int lifeChanges = 0;
    enemy->RegisterOnLifeChange([&lifeChanges] { ++lifeChanges; });

    enemy->GetDamage(40.0f);
    enemy->GetDamage(40.0f);
    EXPECT_FLOAT_EQ(enemy->Health, 100.0f);
    EXPECT_FLOAT_EQ(enemy->GetTotalDamageTaken(), 80.0f);
    EXPECT_EQ(lifeChanges, 0) << "no life callback while damage only accumulates";
    EXPECT_TRUE(level.deaths.enemies.empty());

    enemy->GetDamage(40.0f);
    EXPECT_TRUE(enemy->IsDead());
    EXPECT_FALSE(enemy->gameObject().activeSelf());
    ASSERT_EQ(level.deaths.enemies.size(), 1u);
    // Deaths are reported by the enemy's Id, not by its pointer.
    EXPECT_EQ(level.deaths.enemies[0], enemy->Id());

    // Both ways of dealing damage are tried on the dead shell, since each has to ignore it on its
    // own.
    enemy->GetDamage(500.0f);
    enemy->GetDamageEnemy(500.0f);
    EXPECT_EQ(level.deaths.enemies.size(), 1u) << "one death per life";
}

TEST(EnemyBase, AHitOfExactlyTheRemainderKillsAndDirectDamageLowersHealthBelowItsLimit) {
    enemytest::EnemyLevel level;
    EnemyBase* exact = level.Spawn({5.0f, 0.0f, 0.0f});
    // 60 + 40 is exactly the full 100, so reaching the limit is enough and need not be exceeded.
    exact->GetDamage(60.0f);
    exact->GetDamage(40.0f);
    EXPECT_TRUE(exact->IsDead());

    // Has to come before the spawn, because Health is filled from the kind's table when the shell
    // is set up.
    level.kind.HealtByGameLevel = {600.0f};
    EnemyBase* big = level.Spawn({-5.0f, 0.0f, 0.0f});
    int lifeChanges = 0;
    big->RegisterOnLifeChange([&lifeChanges] { ++lifeChanges; });
    // Kill takes 500 off at once, without gathering: 600 falls to 100, and the life callback runs
    // although the enemy lives. The second call takes more than is left.
    big->GetComponent<Orbek::Strondel::EnemyNavMeshMove>()->Kill();
    EXPECT_FLOAT_EQ(big->Health, 100.0f);
    EXPECT_EQ(lifeChanges, 1);
    EXPECT_FLOAT_EQ(big->GetHealtPercent(), 100.0f / 600.0f);
    EXPECT_TRUE(big->gameObject().activeSelf());
    big->GetComponent<Orbek::Strondel::EnemyNavMeshMove>()->Kill();
    EXPECT_FALSE(big->gameObject().activeSelf());
    EXPECT_EQ(level.deaths.enemies.size(), 2u);
}

TEST(EnemyBase, DeathThrowsADeadPiecePlaysAnExplosionAndParksTheShell) {
    enemytest::EnemyLevel level;
    EnemyBase* enemy = level.Spawn({6.0f, 0.0f, -4.0f});
    // Position and model are read before the kill, because death moves the shell away and detaches
    // the model.
    const glm::vec3 at = enemy->transform().position();
    platform::SceneObject* model = enemy->RawModel.Get();
    enemy->GetDamageEnemy(1000.0f);

    EXPECT_EQ(enemy->transform().position(), glm::vec3(kParked, kParked, kParked));
    EXPECT_FALSE(enemy->gameObject().activeSelf());
    EXPECT_FALSE(enemy->GetComponent<platform::NavMeshAgent>()->enabled());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_NE(model->transform().parent(), &enemy->transform()) << "the model is detached";

    // The dead shell still holds its handles to the explosion and the thrown piece. Both have to
    // stand where the enemy died, so they must be placed from its position before the shell is
    // parked.
    platform::ParticleSystem* boom = enemy->Explosion.Get();
    ASSERT_NE(boom, nullptr);
    EXPECT_TRUE(boom->isPlaying());
    EXPECT_NEAR(glm::length(boom->transform().position() - at), 0.0f, 1e-4f);

    platform::SceneObject* piece = enemy->DeadModel.Get();
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->activeInHierarchy());
    EXPECT_NEAR(glm::length(piece->transform().position() - at), 0.0f, 1e-4f);
    auto* body = piece->GetComponent<platform::Rigidbody>();
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(body->useGravity);
    // Only ranges are checked for the throw: 6 to 12 upward, so that the piece always rises at
    // first, and at most 6 along x.
    EXPECT_GE(body->velocity.y, 6.0f);
    EXPECT_LE(body->velocity.y, 12.0f);
    EXPECT_LE(std::abs(body->velocity.x), 6.0f + 1e-4f);
    EXPECT_LE(std::abs(body->angularVelocity.z), 1.0f);

    auto* collider = piece->GetComponent<platform::SphereCollider>();
    EXPECT_FALSE(collider->enabled()) << "it cannot be picked up before it has flown";
    // The collider is switched on at some moment within these 1.2 s; the exact time is left open.
    level.world->Advance(1.2);
    EXPECT_TRUE(collider->enabled());
    ASSERT_EQ(level.deaths.enemies.size(), 1u);
}

TEST(EnemyBase, APositionOffTheMeshIsReportedDeadWithoutDropsAndNotActivatedAgain) {
    enemytest::EnemyLevel level;
    // Counted before the spawn. Equal counts afterwards show that this removal took neither an
    // explosion nor a dead piece out of the pools.
    const std::size_t boomsBefore = level.pools->QueuedCount(PoolID::ExplosionParticle);
    const std::size_t piecesBefore = level.pools->QueuedCount(PoolID::EnemyDeadPieces);
    EnemyBase* enemy = level.Spawn({100.0f, 0.0f, 100.0f});
    ASSERT_NE(enemy, nullptr);
    // Spawn returns the shell although Set has already put it away. This flag is how a caller can
    // tell that the shell must not be switched on.
    EXPECT_TRUE(enemy->RemovedDuringSet());
    EXPECT_FALSE(enemy->gameObject().activeSelf());
    EXPECT_FALSE(enemy->registered) << "a removed shell does not listen for the level's end";
    ASSERT_EQ(level.deaths.enemies.size(), 1u);
    EXPECT_EQ(level.deaths.enemies[0], enemy->Id());
    EXPECT_EQ(level.pools->QueuedCount(PoolID::ExplosionParticle), boomsBefore);
    EXPECT_EQ(level.pools->QueuedCount(PoolID::EnemyDeadPieces), piecesBefore);
    EXPECT_TRUE(level.world->logs().Contains("Invalid Enemy Position : (100.00, 0.00, 100.00)"));
    EXPECT_FALSE(enemy->RawModel->activeSelf());

    EnemyBase* next = level.Spawn({2.0f, 0.0f, 2.0f});
    EXPECT_FALSE(next->RemovedDuringSet()) << "the flag is per Set";
    EXPECT_TRUE(next->gameObject().activeSelf());
}

// The shells go away without being killed, so the list of deaths stays empty and nothing is
// counted as a kill. Each of the two events gets a fresh level, as the first one leaves no enemy
// out.
TEST(EnemyBase, TheLevelsEndPutsEveryEnemyAndModelAwayWithoutADeath) {
    for (EventTypes end : {EventTypes::LevelFinish, EventTypes::LevelRestart}) {
        SCOPED_TRACE(static_cast<int>(end));
        enemytest::EnemyLevel level;
        EnemyBase* a = level.Spawn({3.0f, 0.0f, 0.0f});
        EnemyBase* b = level.Spawn({-3.0f, 0.0f, 0.0f});
        // Fetched before the event, so that the checks do not depend on the shells still pointing
        // at their models afterwards.
        platform::SceneObject* modelA = a->RawModel.Get();
        platform::SceneObject* modelB = b->RawModel.Get();
        level.bus->InvokeEvent(end, nullptr);
        EXPECT_FALSE(a->gameObject().activeSelf());
        EXPECT_FALSE(b->gameObject().activeSelf());
        EXPECT_FALSE(modelA->activeSelf());
        EXPECT_FALSE(modelB->activeSelf());
        EXPECT_TRUE(level.deaths.enemies.empty());
        EXPECT_TRUE(level.world->logs().Contains("Scene End Arrive"));
        EXPECT_FALSE(a->registered);
    }
}

TEST(EnemyBase, WithoutATargetTheEnemyTakesTheObjectTaggedPlayer) {
    enemytest::EnemyLevel level;
    platform::SceneObject* shell = level.pools->GetGameObjectById(PoolID::EnemyBase).Get();
    auto* enemy = shell->GetComponent<EnemyBase>();
    // Takes a shell straight from the pool and calls Set by hand, because Spawn would supply the
    // level's player as the target.
    enemy->Set(&level.kind, nullptr, {4.0f, 0.0f, 4.0f});
    EXPECT_EQ(enemy->PlayerBase.Get(), level.player);
    EXPECT_TRUE(level.world->logs().Contains("Null base recovered by FindObjectOfTag(EnemyBase)"));
}

// With three entries the valid indexes are 0 to 2: a stored level of -4 reads entry 0 and gives
// 10, 1 gives 20, and 9 is held at entry 2 and gives 30. The stored level is looked up again for
// each spawn.
TEST(EnemyBase, TablesAreReadAtTheLevelIndexClampedToTheirLength) {
    enemytest::EnemyLevel level;
    level.kind.HealtByGameLevel = {10.0f, 20.0f, 30.0f};
    for (const auto& [stored, expected] : {std::pair{-4, 10.0f}, std::pair{1, 20.0f}, std::pair{9, 30.0f}}) {
        level.world->prefs().SetInt("Level", stored);
        EnemyBase* enemy = level.Spawn({1.0f, 0.0f, 5.0f});
        EXPECT_FLOAT_EQ(enemy->Health, expected) << stored;
    }
}

TEST(EnemyBase, AKindWithoutHealthGivesZeroPercentInsteadOfDividingByZero) {
    enemytest::EnemyLevel level;
    EnemyBase* enemy = level.Spawn({1.0f, 0.0f, 5.0f});
    // Changed after the spawn on purpose: the enemy still has its 100 health, but the percentage
    // is worked out from the kind's table at the time of the call, so the divisor is now zero.
    level.kind.HealtByGameLevel = {0.0f};
    EXPECT_FLOAT_EQ(enemy->GetHealtPercent(), 0.0f);
}

TEST(EnemyBase, ThePooledShellIsReusedForTheNextLifeWithFreshValues) {
    enemytest::EnemyLevel level;
    std::vector<EnemyBase*> first;
    // Puts four shells out side by side, at x = -6, -3, 0 and 3.
    for (int i = 0; i < 4; ++i) first.push_back(level.Spawn({-6.0f + 3.0f * i, 0.0f, 6.0f}));
    for (EnemyBase* e : first) e->GetDamageEnemy(1000.0f);
    EnemyBase* again = level.Spawn({0.0f, 0.0f, -6.0f});
    // Any of the four will do, so the order in which the pool hands its shells out is left open.
    EXPECT_NE(std::find(first.begin(), first.end(), again), first.end()) << "a shell came back to its pool";
    EXPECT_FLOAT_EQ(again->Health, 100.0f);
    // Damage gathered in the last life must not carry over, or the next enemy would die too early.
    EXPECT_FLOAT_EQ(again->GetTotalDamageTaken(), 0.0f);
    EXPECT_TRUE(again->gameObject().activeSelf());
    EXPECT_NEAR(again->transform().position().z, -6.0f, 0.01f);
}
