/*
 * Checks when a CollectableSpawner puts materials down: one at once, and the next 20 seconds after
 * a visit. SpawnerWorld writes the template and the pool table, loads them, and only then builds
 * the pools, which are filled from the loaded table. The test moves the player in and out of the
 * spawner's trigger, lets virtual time pass and counts the materials lying at the spawner.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scenes/SceneManager.h"
#include "pooling/PoolingManager.h"
#include "pooling/ScriptablePooling.h"
#include "support/TempContent.h"
#include "support/TestLevel.h"
#include "support/TestWorld.h"
#include "train/CollectableSpawner.h"

namespace {

// A material pool and a spawner at (5, 0.5, 5); the player stands far away until it visits.
struct SpawnerWorld {
    testsupport::TempContent content;
    std::unique_ptr<testsupport::TestWorld> world;
    Orbek::Managers::PoolingManager* pools = nullptr;
    platform::SceneObject* player = nullptr;
    CollectableSpawner* spawner = nullptr;

    SpawnerWorld() {
        content.Write("templates/Material.json", R"({"root": {"name": "Material", "tag": "Collectable",
            "components": [{"type": "PoolElement", "fields": {"crate": true}}]}})");
        content.Write("assets/PoolTable.json", R"({"type": "ScriptablePooling", "fields": {"poolObjects": [
            {"objectPrefab": {"template": "Material"}, "poolName": "Collectable", "objectCount": 2,
             "goBackOnDisable": true}]}})");
        world = std::make_unique<testsupport::TestWorld>();
        content.LoadOrThrow();
        pools = &testsupport::MakePoolingManager(*world, content, testsupport::MakeMainManager(*world));

        player = &world->Make("Player");
        player->SetTag("Player");
        player->transform().SetPosition({40.0f, 0.0f, 0.0f});
        player->AddComponent<platform::SphereCollider>()->isTrigger = true;
        platform::SceneObject& point = world->Make("Spawner");
        point.transform().SetPosition({5.0f, 0.5f, 5.0f});
        auto sphere = point.AddComponent<platform::SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 1.2f;
        spawner = &*point.AddComponent<CollectableSpawner>();
    }
    // The pooling manager in the world refers to an asset of `content`, so the world goes first.
    ~SpawnerWorld() { world.reset(); }

    // Materials out of the pool and lying about.
    int Placed() const {
        int n = 0;
        // Only an exact match with the spawner's position counts, so tagged objects anywhere else
        // are left out.
        for (const platform::SceneObject* item : world->engine().scenes().FindGameObjectsWithTag("Collectable"))
            n += item->transform().position() == glm::vec3(5.0f, 0.5f, 5.0f);
        return n;
    }
    // Three frames inside the trigger and three outside let both the entry and the exit be
    // noticed; together they take 0.1 s of game time. This player has no CollectableControler, so
    // a visit leaves the material where it lies.
    void Visit() {
        player->transform().SetPosition({5.0f, 0.0f, 5.0f});
        world->Step(3);
        player->transform().SetPosition({40.0f, 0.0f, 0.0f});
        world->Step(3);
    }
};

}  // namespace

TEST(CollectableSpawner, PlacesAMaterialAtOnceAndOneMore20SecondsAfterAVisitHoweverOftenVisited) {
    SpawnerWorld w;
    w.world->Step();
    ASSERT_EQ(w.Placed(), 1);
    EXPECT_FALSE(w.spawner->collected);
    w.Visit();
    EXPECT_TRUE(w.spawner->collected);
    w.world->Advance(5.0);
    w.Visit();  // a second visit while the next one is due schedules nothing more
    // At most 0.1 + 5.0 + 0.1 + 14.5 = 19.7 s have passed since the first touch, just short of the
    // 20; the next 0.5 s crosses it.
    w.world->Advance(14.5);
    EXPECT_EQ(w.Placed(), 1);
    w.world->Advance(0.5);
    EXPECT_EQ(w.Placed(), 2);
    EXPECT_FALSE(w.spawner->collected);
    w.world->Advance(30.0);
    EXPECT_EQ(w.Placed(), 2) << "no visit, no new material";
}
