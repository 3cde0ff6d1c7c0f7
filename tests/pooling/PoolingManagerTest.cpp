/*
 * Drives the pooling manager in a small world built from JSON content, and follows pooled copies
 * through their life: prefilled and queued, handed out active, given back, queued again. A test
 * starts by building a PoolWorld, which writes the templates and the pool table, loads them and
 * creates the managers. Copies then return by several routes: deactivation, GoBackToPool, their
 * own timer, or the LevelFinish event. The queue length read through QueuedCount is the main
 * evidence, since a copy queued twice or in the wrong pool shows up there. Timer tests move the
 * clock themselves with Advance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "pooling/PoolElement.h"
#include "pooling/PoolingManager.h"
#include "pooling/ScriptablePooling.h"
#include "support/TempContent.h"
#include "support/TestLevel.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::PoolingManager;
using Orbek::Managers::Pool::PoolElement;
using Orbek::Managers::Pool::ScriptablePooling;

namespace {

// Three pools: Currency (3 copies that come back when deactivated), EnemyBase (a crate that
// deactivates itself after 2 s) and EnemyMini (1 copy that does not come back). With
// `authoredEnemy`, a fourth, EnemyDeadPieces, holds 2 copies of a template whose own PoolElement
// was authored to come back when deactivated (and so names the default pool, Currency).
void WritePoolContent(testsupport::TempContent& content, bool authoredEnemy = false) {
    content.Write("templates/Bullet.json", R"({"root": {"name": "Bullet", "components": [{"type": "PoolElement"}]}})");
    content.Write("templates/Crate.json", R"({"root": {"name": "Crate", "components": [
        {"type": "PoolElement", "fields": {"autodisable": true, "cd": 2, "crate": true}},
        {"type": "Rigidbody", "fields": {"isKinematic": true}},
        {"type": "SphereCollider"}, {"type": "BoxCollider"}]}})");
    content.Write("templates/Stay.json", R"({"root": {"name": "Stay", "components": [{"type": "PoolElement"}]}})");
    // The table is joined from raw string pieces around the optional fourth entry. That entry
    // brings its own leading comma, so the array stays valid JSON with three entries or four.
    content.Write("assets/PoolTable.json", R"({"type": "ScriptablePooling", "fields": {"poolObjects": [
        {"objectPrefab": {"template": "Bullet"}, "poolName": "Currency", "objectCount": 3, "goBackOnDisable": true},
        {"objectPrefab": {"template": "Crate"}, "poolName": "EnemyBase", "objectCount": 1, "goBackOnDisable": true},
        {"objectPrefab": {"template": "Stay"}, "poolName": "EnemyMini", "objectCount": 1, "goBackOnDisable": false})" +
                                               std::string(authoredEnemy ? R"(,
        {"objectPrefab": {"template": "Enemy"}, "poolName": "EnemyDeadPieces", "objectCount": 2, "goBackOnDisable": true})"
                                                                         : "") +
                                               "]}}");
    // Written even when authoredEnemy is false; the table then has no entry naming Enemy, so no
    // pool is filled from it.
    content.Write(
        "templates/Enemy.json",
        R"({"root": {"name": "Enemy", "components": [{"type": "PoolElement", "fields": {"goBackOnDisable": true}}]}})");
}

// Owns the content and the world that uses it; main and pools are plain pointers to objects made
// in that world and must not be used once it is gone.
struct PoolWorld {
    testsupport::TempContent content;
    std::unique_ptr<testsupport::TestWorld> world;
    MainManager* main = nullptr;
    PoolingManager* pools = nullptr;

    // The files have to be on disk before LoadOrThrow reads them, and the pooling manager comes
    // last because it is built from the loaded content and the main manager.
    explicit PoolWorld(bool authoredEnemy = false) {
        WritePoolContent(content, authoredEnemy);
        world = std::make_unique<testsupport::TestWorld>();
        content.LoadOrThrow();
        main = &testsupport::MakeMainManager(*world);
        pools = &testsupport::MakePoolingManager(*world, content, *main);
    }
    // Ends the world first, while the templates and assets its objects came from still exist.
    ~PoolWorld() { world.reset(); }
};

}  // namespace

// Empties the pool of three, so the fourth request can be met only by a new copy, then checks that
// returned copies go out again in the order they came back.
TEST(PoolingManager, HandsOutThePrefilledCopiesPlacedAndActiveThenGrows) {
    PoolWorld w;
    EXPECT_EQ(w.pools->QueuedCount(PoolID::Currency), 3u);
    std::vector<platform::SceneObject*> taken;
    for (int i = 0; i < 3; ++i) {
        platform::SceneObject* o = w.pools->GetGameObjectById(PoolID::Currency, glm::vec3(i, 0, 0)).Get();
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->activeInHierarchy());
        EXPECT_FLOAT_EQ(o->transform().position().x, static_cast<float>(i));
        EXPECT_EQ(o->parent(), &w.pools->poolParent->gameObject()) << "handed out still under the pool parent";
        taken.push_back(o);
    }
    EXPECT_EQ(w.pools->QueuedCount(PoolID::Currency), 0u);
    platform::SceneObject* fourth = w.pools->GetGameObjectById(PoolID::Currency, glm::vec3(9, 0, 0)).Get();
    ASSERT_NE(fourth, nullptr);
    // A pointer found in taken would mean that a copy still in use had been handed out a second
    // time.
    EXPECT_TRUE(std::find(taken.begin(), taken.end(), fourth) == taken.end()) << "a new copy";
    EXPECT_EQ(fourth->GetComponent<PoolElement>()->poolId, PoolID::Currency);
    EXPECT_FLOAT_EQ(fourth->transform().position().x, 9.0f);

    // Coming back by deactivation, oldest first out again.
    taken[1]->SetActive(false);
    taken[0]->SetActive(false);
    EXPECT_EQ(w.pools->QueuedCount(PoolID::Currency), 2u);
    // taken[1] was deactivated before taken[0], so it stands at the front of the queue although it
    // was handed out later.
    EXPECT_EQ(w.pools->GetGameObjectById(PoolID::Currency).Get(), taken[1]);
}

// The pool table has no BulletImpact entry, so there is neither a queued copy nor a template to
// make one from. The caller gets an empty handle, and the error log names the pool.
TEST(PoolingManager, APoolThatCannotGrowHandsOutNothing) {
    PoolWorld w;
    EXPECT_EQ(w.pools->GetGameObjectById(PoolID::BulletImpact).Get(), nullptr);
    EXPECT_TRUE(w.world->logs().Contains(platform::LogLevel::Error, "BulletImpact"));
}

// Two ways a queue could go wrong: the same copy entered twice, and an entry whose object has
// since been destroyed.
TEST(PoolingManager, QueuedObjectsAreNeverHandedOutTwiceOrAfterDestruction) {
    PoolWorld w;
    platform::SceneObject* a = w.pools->GetGameObjectById(PoolID::Currency).Get();
    // Given back as it is, then deactivated: queued once.
    w.pools->GoBackToPool(*a);
    a->SetActive(false);
    // Taking one copy left 2 queued and GoBackToPool made it 3. A second entry from the
    // deactivation would give 4, and two later callers would then share one object.
    EXPECT_EQ(w.pools->QueuedCount(PoolID::Currency), 3u);
    // A destroyed queued copy is skipped.
    platform::SceneObject* head = w.pools->objectPools[PoolID::Currency].front().Get();
    w.world->engine().DestroyImmediate(*head);
    platform::SceneObject* next = w.pools->GetGameObjectById(PoolID::Currency).Get();
    ASSERT_NE(next, nullptr);
    // After the destruction head serves just as an address to compare with; it must not be
    // dereferenced.
    EXPECT_NE(next, head);
    EXPECT_TRUE(next->activeSelf());
}

// Times below count from the moment the crate is taken: not collectable at 0.2 s, collectable at
// 0.3 s, still active at 1.9 s, inactive at 2.1 s. The checks sit on both sides of the 0.25 s and
// 2 s limits rather than exactly on them, so step rounding does not decide the result.
TEST(PoolingManager, AutoDisabledCrateIsCollectableAfterAQuarterSecondAndComesBackAfterItsLifetime) {
    PoolWorld w;
    platform::SceneObject* crate = w.pools->GetGameObjectById(PoolID::EnemyBase).Get();
    ASSERT_NE(crate, nullptr);
    PoolElement* element = crate->GetComponent<PoolElement>();
    EXPECT_FALSE(element->CanCollect);
    // The template authors isKinematic as true, so false here shows that the crate was changed on
    // its way out of the pool.
    EXPECT_FALSE(crate->GetComponent<platform::Rigidbody>()->isKinematic) << "the crate's physics is reset";
    // The template sets no scale, so the 0.5 also comes from the code that prepares a crate.
    EXPECT_FLOAT_EQ(crate->transform().localScale().x, 0.5f);
    w.world->Advance(0.2);
    EXPECT_FALSE(element->CanCollect);
    w.world->Advance(0.1);
    EXPECT_TRUE(element->CanCollect);
    w.world->Advance(1.6);
    EXPECT_TRUE(crate->activeSelf());
    w.world->Advance(0.2);
    EXPECT_FALSE(crate->activeSelf()) << "deactivated 2 s after activation";
    EXPECT_EQ(w.pools->QueuedCount(PoolID::EnemyBase), 1u);

    // Picked up: the pending deactivation is cancelled.
    crate = w.pools->GetGameObjectById(PoolID::EnemyBase).Get();
    crate->GetComponent<PoolElement>()->CancelDisable();
    // 3 s is past both the 2 s lifetime and the quarter second. The crate staying active and
    // CanCollect staying false show that CancelDisable stops both pending changes.
    w.world->Advance(3.0);
    EXPECT_TRUE(crate->activeSelf());
    EXPECT_FALSE(crate->GetComponent<PoolElement>()->CanCollect);
}

// Compares two copies at level end: a bullet that was moved under an enemy and belongs to a pool
// that takes copies back, and one that stayed under the pool parent and belongs to a pool that
// does not.
TEST(PoolingManager, LevelEndPullsEverythingBackUnderThePoolParentAndDeactivatesIt) {
    PoolWorld w;
    platform::SceneObject& enemy = w.world->Make("Enemy");
    platform::SceneObject* bullet = w.pools->GetGameObjectById(PoolID::Currency).Get();
    bullet->transform().SetParent(&enemy.transform());
    platform::SceneObject* stay = w.pools->GetGameObjectById(PoolID::EnemyMini).Get();
    // Only the bullet was given another parent, so it is the one entry; the copy from EnemyMini is
    // not recorded.
    EXPECT_EQ(w.pools->parentsChangedPoolObjects.size(), 1u);

    w.main->eventManager->InvokeEvent(EventTypes::LevelFinish, nullptr);
    EXPECT_EQ(bullet->parent(), &w.pools->poolParent->gameObject());
    EXPECT_FALSE(bullet->activeSelf());
    // Back from 2 to 3: the level end deactivates the bullet, and that puts it in its queue once.
    EXPECT_EQ(w.pools->QueuedCount(PoolID::Currency), 3u);
    EXPECT_FALSE(stay->activeSelf());
    EXPECT_EQ(w.pools->QueuedCount(PoolID::EnemyMini), 0u) << "without goBackOnDisable it is not queued again";
    EXPECT_TRUE(w.pools->parentsChangedPoolObjects.empty());

    // The enemy's level ends; the bullet survives it.
    w.world->engine().DestroyImmediate(enemy);
    EXPECT_NE(w.pools->GetGameObjectById(PoolID::Currency).Get(), nullptr);
}

// Looks straight into objectPools before anything is handed out. Prefilling activates each copy
// briefly, and this checks that neither a timer nor an extra queue entry remains from that.
TEST(PoolingManager, PrefilledCopiesWaitInactiveEachOnceInItsOwnPoolWithNothingPending) {
    PoolWorld w(true);
    const std::pair<PoolID, std::size_t> expected[] = {
        {PoolID::Currency, 3}, {PoolID::EnemyBase, 1}, {PoolID::EnemyMini, 1}, {PoolID::EnemyDeadPieces, 2}};
    std::size_t total = 0;
    for (const auto& [id, count] : expected) {
        SCOPED_TRACE(PoolIDName(id));
        ASSERT_EQ(w.pools->QueuedCount(id), count);
        for (std::size_t i = 0; i < count; ++i) {
            platform::SceneObject* copy = w.pools->objectPools[id][i].Get();
            ASSERT_NE(copy, nullptr);
            EXPECT_FALSE(copy->activeSelf());
            PoolElement* element = copy->GetComponent<PoolElement>();
            EXPECT_EQ(element->poolId, id);
            EXPECT_TRUE(element->IsQueued());
            EXPECT_EQ(element->PendingCallCount(), 0u) << "nothing left over from its first activation";
        }
        total += count;
    }
    // The total is 3 + 1 + 1 + 2 = 7. The copies are inactive, so the search is told to include
    // inactive objects; a larger number would mean a copy that was made but not queued.
    EXPECT_EQ(w.pools->poolParent->gameObject().GetComponentsInChildren<PoolElement>(true).size(), total)
        << "every copy is queued";
}

// The crate waits 1 s in the pool before it is taken. A countdown left running from the prefill
// would end at 2 s on the world's clock, inside the 1.5 s wait that follows.
TEST(PoolingManager, ACopyTakenSoonAfterStartUpLivesItsWholeLifetime) {
    PoolWorld w;
    w.world->Advance(1.0);
    platform::SceneObject* crate = w.pools->GetGameObjectById(PoolID::EnemyBase).Get();
    ASSERT_NE(crate, nullptr);
    w.world->Advance(1.5);
    EXPECT_TRUE(crate->activeSelf()) << "taken at 1 s with a 2 s lifetime, still out at 2.5 s";
    // Now 2.1 s after it was taken, so its own 2 s lifetime has run out.
    w.world->Advance(0.6);
    EXPECT_FALSE(crate->activeSelf());
    EXPECT_EQ(w.pools->QueuedCount(PoolID::EnemyBase), 1u);
}

// Guards against copies landing in the default pool because their template already has
// goBackOnDisable set before the manager has assigned their poolId.
TEST(PoolingManager, ATemplateAuthoredToComeBackFillsItsOwnPoolAndNoOther) {
    PoolWorld w(true);
    EXPECT_EQ(w.pools->QueuedCount(PoolID::EnemyDeadPieces), 2u);
    // Four requests on a pool of three: the first three drain the prefilled copies and the fourth
    // makes it grow, so a stray Enemy in the queue would come up among them.
    for (int i = 0; i < 4; ++i) {
        platform::SceneObject* o = w.pools->GetGameObjectById(PoolID::Currency).Get();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->GetName(), "Bullet") << "request " << i;
    }
    platform::SceneObject* enemy = w.pools->GetGameObjectById(PoolID::EnemyDeadPieces).Get();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->GetName(), "Enemy");
    enemy->SetActive(false);
    EXPECT_EQ(w.pools->QueuedCount(PoolID::EnemyDeadPieces), 2u) << "it comes back to its own pool";
    // The loop emptied Currency, so a single entry here would be the enemy queued in the wrong
    // pool.
    EXPECT_EQ(w.pools->QueuedCount(PoolID::Currency), 0u);
}
