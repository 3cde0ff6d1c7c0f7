/*
 * Runs the shipped levels with a pooled enemy placed by hand, so that chase, hit, death and
 * experience are tested on each level's real ground. The first test goes through three levels in
 * one world, raising the win events itself to move on. The second looks at the physics layers
 * before and after a level comes up. Both wait on conditions frame by frame, because scenes load
 * over several frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "enemies/EnemyBase.h"
#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "play/EnemyData.h"
#include "play/GameParameters.h"
#include "play/InGameManager.h"
#include "player/InputBasicJoystick.h"
#include "player/PlayerControl.h"
#include "player/PlayerHP.h"
#include "pooling/PoolingManager.h"
#include "support/LevelFlowContent.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Strondel::EnemyBase;
using Orbek::Strondel::EnemyData;

namespace {

// Returns whether done() came true within maxFrames steps; callers assert on it, so a level that
// never starts ends the test instead of hanging it.
bool StepUntil(testsupport::TestWorld& world, const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) world.Step();
    return done();
}

}  // namespace

// Every shipped level has a player that can walk and be hurt, and a ground the pooled enemies
// stand on: an enemy placed near the player chases it and hits it, and dies into a dead piece.
TEST(ShippedEnemies, InEveryLevelAnEnemyChasesAndHurtsThePlayerAndDiesIntoADeadPiece) {
    platform::ContentLibrary library(std::string(STRONDEL_SOURCE_DIR) + "/content");
    library.LoadOrThrow();
    platform::ContentLibrary::SetCurrent(&library);
    {
        testsupport::LevelEvents events;
        testsupport::TestWorld world;
        world.engine().scenes().LoadSceneAsync("EmptyScene", platform::LoadSceneMode::Single);
        ASSERT_TRUE(StepUntil(world, [] { return MainManager::Existing() && MainManager::Existing()->eventManager; }));
        events.Hook();
        const EnemyData* grunt = library.GetAsset<EnemyData>("enemies/Grunt");
        ASSERT_NE(grunt, nullptr);

        for (int index = 0; index < 3; ++index) {
            SCOPED_TRACE(index);
            // The recorder's count runs on across levels: index 0 waits for the first LevelStart,
            // index 2 for the third. Waiting for equality also fails if a level starts twice.
            ASSERT_TRUE(
                StepUntil(world, [&] { return events.Count("LevelStart") == static_cast<std::size_t>(index + 1); }));
            MainManager* main = MainManager::Existing();
            ASSERT_TRUE(main->IGM);
            // Player and in-game manager are fetched again on each pass, since they belong to the
            // level that has just been loaded.
            platform::SceneObject* player = main->IGM->playerOBJ.Get();
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(GameParameters::Instance()->PlayerInstance.Get(), player);
            auto* hp = player->GetComponent<PlayerHP>();
            ASSERT_NE(hp, nullptr);
            EXPECT_GT(hp->GetHealt(), 0.0f);
            EXPECT_NE(player->GetComponent<InputBasicJoystick>(), nullptr);
            EXPECT_NE(player->GetComponent<PlayerControl>(), nullptr);
            auto* volume = player->GetComponent<platform::SphereCollider>();
            ASSERT_NE(volume, nullptr);
            EXPECT_TRUE(volume->isTrigger);

            platform::SceneObject* shell =
                main->PoolingManager()->GetGameObjectById(GameParameters::Instance()->BasicEnemyBase).Get();
            ASSERT_NE(shell, nullptr);
            auto* enemy = shell->GetComponent<EnemyBase>();
            ASSERT_NE(enemy, nullptr);
            // The enemy starts 8 units from the player and must be within 3 after eight seconds.
            // The test gives the player no input, so the enemy has to cover the gap.
            const glm::vec3 from = player->transform().position() + glm::vec3(8.0f, 0.0f, 0.0f);
            // Set() must come before activation: it gives the pooled shell its data, target and
            // position, and it may remove the enemy again, which the next line rules out. The cast
            // is needed because the library hands out const assets while Set() takes a plain
            // pointer.
            enemy->Set(const_cast<EnemyData*>(grunt), player, from);
            ASSERT_FALSE(enemy->RemovedDuringSet()) << "the spawn point is on the mesh";
            shell->SetActive(true);
            const float full = hp->GetHealt();
            world.Advance(8.0);
            EXPECT_LT(glm::length(enemy->transform().position() - player->transform().position()), 3.0f);
            EXPECT_GT(hp->GetTotalDamageTaken(), 0.0f) << "the enemy reached and hit the player";
            EXPECT_LE(hp->GetHealt(), full);

            // Far more damage than one enemy should survive. No frame is stepped before the next
            // checks, so the shell must go inactive and the dead piece appear within this call.
            enemy->GetDamage(10000.0f);
            EXPECT_FALSE(shell->activeSelf());
            ASSERT_TRUE(enemy->DeadModel);
            EXPECT_TRUE(enemy->DeadModel->activeInHierarchy());
            // Experience is read before any further frame, because the piece adds to it when
            // collected; the piece going inactive is the sign that this has happened.
            const float xp = main->IGM->currentXP;
            platform::SceneObject* piece = enemy->DeadModel.Get();
            ASSERT_TRUE(StepUntil(
                world, [&] { return !piece->activeSelf(); }, 600))
                << "the dead piece lands near the player and flies to it";
            EXPECT_GT(main->IGM->currentXP, xp) << "collected as experience";

            // These two events end the level and bring on the next, whose LevelStart the top of
            // the loop waits for.
            main->eventManager->InvokeEvent(EventTypes::LevelSuccess, nullptr);
            main->eventManager->InvokeEvent(EventTypes::LevelFinish, nullptr);
        }
    }
    platform::ContentLibrary::SetCurrent(nullptr);
}

// Enemy shells never pair with each other in physics once a level is up (the crowd keeps them
// apart); they still pair with everything else.
TEST(ShippedEnemies, ShellsIgnoreEachOtherInPhysicsOnceALevelIsUp) {
    platform::ContentLibrary library(std::string(STRONDEL_SOURCE_DIR) + "/content");
    library.LoadOrThrow();
    platform::ContentLibrary::SetCurrent(&library);
    {
        testsupport::TestWorld world;
        // Baseline taken before any scene loads: layer 8 still collides with itself.
        EXPECT_FALSE(platform::Physics::GetIgnoreLayerCollision(8, 8));
        world.engine().scenes().LoadSceneAsync("EmptyScene", platform::LoadSceneMode::Single);
        ASSERT_TRUE(StepUntil(world, [] { return MainManager::Existing() && MainManager::Existing()->IGM; }));
        platform::SceneObject* shell = MainManager::Existing()
                                           ->PoolingManager()
                                           ->GetGameObjectById(GameParameters::Instance()->BasicEnemyBase)
                                           .Get();
        ASSERT_NE(shell, nullptr);
        const int layer = shell->layer();
        EXPECT_EQ(layer, Orbek::Strondel::InGameManager::EnemyLayer);
        EXPECT_TRUE(platform::Physics::GetIgnoreLayerCollision(layer, layer));
        // Layer 0 stands for the rest of the world: had the shells stopped colliding with it too,
        // the check above alone would not notice.
        EXPECT_FALSE(platform::Physics::GetIgnoreLayerCollision(layer, 0));
    }
    platform::ContentLibrary::SetCurrent(nullptr);
}
