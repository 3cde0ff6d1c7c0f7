/*
 * Instantiates the shipped turret and each chapter's boss from the real content directory, so a
 * missing reference or empty list in the data fails here. The templates come from the content
 * library that is current, and the chapters from the live GameParameters instance. The world is
 * never stepped: the test looks at how the objects are wired, not at how they play.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/BossAttack.h"
#include "enemies/BossBase.h"
#include "enemies/BossMovement.h"
#include "enemies/BossSpawnSkill.h"
#include "platform/content/ContentLibrary.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/objects/SceneObject.h"
#include "platform/scenes/Template.h"
#include "play/ChapterSet.h"
#include "play/ChapterWaveFormation.h"
#include "play/EnemyData.h"
#include "play/GameParameters.h"
#include "skills/IncrementingProperty.h"
#include "support/TestWorld.h"
#include "weapons/NuzzleHolder.h"
#include "weapons/TurretScripts.h"

// The shipped main turret has a model with barrels for every level its fire rate can reach, and
// every chapter's boss is a whole boss: life, walk, and a loop of skills that call enemies.
TEST(ShippedTurretAndBoss, TheTurretHasAModelPerFireRateLevelAndEveryChapterABossThatCalls) {
    platform::ContentLibrary library(std::string(STRONDEL_SOURCE_DIR) + "/content");
    library.LoadOrThrow();
    platform::ContentLibrary::SetCurrent(&library);
    {
        testsupport::TestWorld world;
        platform::Template* turretTemplate = library.FindTemplate("weapons/MainTurret");
        ASSERT_NE(turretTemplate, nullptr);
        platform::SceneObject& turretObject = *turretTemplate->Instantiate(&world.scene());
        auto* turret = turretObject.GetComponent<TurretScripts>();
        ASSERT_NE(turret, nullptr);
        IncrementingProperty* rate = turret->FireRate.Get();
        ASSERT_NE(rate, nullptr);
        // Level 0 needs a model too, hence the + 1: a maxLevel of 4 calls for 5 models.
        EXPECT_EQ(static_cast<int>(turret->Models.size()), rate->maxLevel + 1);
        for (const auto& model : turret->Models) {
            ASSERT_TRUE(model);
            EXPECT_GE(model->BarrelCount(), 1);
            for (int b = 0; b < model->BarrelCount(); ++b) EXPECT_NE(model->Muzzle(b), nullptr);
        }
        EXPECT_GT(rate->GetValue(rate->Level, rate->maxLevel), 0.0f) << "shots per second";
        EXPECT_TRUE(turret->SitPos && turret->Turrethead && turret->Dumpingpos);

        GameParameters* params = GameParameters::Instance();
        ASSERT_NE(params, nullptr);
        for (int c = 0; c < params->_Chapterset->Count(); ++c) {
            auto chapter = params->_Chapterset->Get(c);
            ASSERT_TRUE(chapter);
            platform::Template* bossTemplate = chapter->LevelBoss.Get();
            ASSERT_NE(bossTemplate, nullptr) << chapter->GetName();
            // Nothing destroys the bosses of earlier chapters, so they share the scene with the
            // later ones until the world goes.
            platform::SceneObject& boss = *bossTemplate->Instantiate(&world.scene());
            EXPECT_EQ(boss.tag(), "Boss");
            auto* base = boss.GetComponent<Orbek::Strondel::BossBase>();
            ASSERT_NE(base, nullptr) << chapter->GetName();
            EXPECT_GT(base->MaxLife, 0.0f);
            // An assert rather than an expect, because both references are followed in the next
            // lines.
            ASSERT_TRUE(base->BM && base->bossAttack);
            EXPECT_TRUE(base->BM->agent);
            ASSERT_FALSE(base->bossAttack->SkillList.empty());
            // The cast gives null for another kind of skill, so a boss's first skill must be the
            // one that spawns. Skills after it are not looked at.
            auto* call = dynamic_cast<Orbek::Strondel::BossSpawnSkill*>(base->bossAttack->SkillList.front().Get());
            ASSERT_NE(call, nullptr);
            EXPECT_TRUE(call->Spawn);
            EXPECT_GT(call->cooldown, 0.0f);
            EXPECT_GT(call->spawnCount, 0);
        }
    }
    // The library is a local, so the global pointer to it is dropped before it dies, but only
    // after the closing brace above has destroyed the world.
    platform::ContentLibrary::SetCurrent(nullptr);
}
