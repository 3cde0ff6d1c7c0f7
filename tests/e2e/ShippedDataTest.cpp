/*
 * Checks the shipped data assets against each other without loading a scene. For several stored
 * levels it walks from the current chapter through its waves to the enemy kinds in them, then
 * looks at the skill container's names and experience steps. The library must be current before
 * the parameter and skill singletons are asked for, as they are expected to come from its content.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/content/ContentLibrary.h"
#include "platform/store/Prefs.h"
#include "play/ChapterSet.h"
#include "play/ChapterWaveFormation.h"
#include "play/EnemyData.h"
#include "play/GameParameters.h"
#include "skills/SkillContainer.h"
#include "support/TestWorld.h"

// The shipped tuning data: one chapter per level with the last reused, enemy tables that grow
// with the level, and the passive skills the level-up choice knows by name.
TEST(ShippedData, ChaptersEnemyTablesAndSkillsFitTogether) {
    platform::ContentLibrary library(std::string(STRONDEL_SOURCE_DIR) + "/content");
    library.LoadOrThrow();
    platform::ContentLibrary::SetCurrent(&library);
    {
        testsupport::TestWorld world;
        GameParameters* params = GameParameters::Instance();
        ASSERT_NE(params, nullptr);
        ASSERT_TRUE(params->_Chapterset);
        const int chapters = params->_Chapterset->Count();
        ASSERT_GE(chapters, 3);
        // Covers the first two levels and one far past the last chapter. With 3 chapters the last
        // value is 7, which must still give a chapter.
        for (int level : {0, 1, chapters + 4}) {
            // The current chapter follows the stored level, so the level is written before the
            // chapter is fetched.
            world.prefs().SetInt("Level", level);
            Orbek::Strondel::ChapterWaveFormation* chapter = params->CurrentChapter();
            ASSERT_NE(chapter, nullptr) << "level " << level;
            EXPECT_GE(chapter->Count(), 1) << chapter->GetName();
            for (int w = 0; w < chapter->Count(); ++w) {
                auto wave = chapter->Get(w);
                ASSERT_TRUE(wave) << chapter->GetName();
                for (int s = 0; s < wave->Count(); ++s) {
                    auto kind = wave->Get(s)._EnemyData;
                    ASSERT_TRUE(kind) << wave->GetName();
                    EXPECT_GT(kind->getCurrentHealth(), 0.0f) << kind->GetName();
                    EXPECT_GT(kind->getCurrentSpeed(), 0.0f) << kind->GetName();
                }
            }
        }

        SkillContainer* skills = SkillContainer::Instance();
        ASSERT_NE(skills, nullptr);
        std::set<std::string> names;
        for (const auto& passive : skills->PassiveSkillsAvailable) names.insert(passive->name);
        for (const char* special : {"FIELD DAMAGE", "SIDE GUNNER", "FIRE RATE"}) {
            EXPECT_TRUE(names.count(special)) << special;
        }
        ASSERT_TRUE(skills->experiencePassive);
        // Starting from zero also requires the first step to need more than no experience.
        float previous = 0.0f;
        for (int level = 0; level < 10; ++level) {
            skills->experiencePassive->Level = level;
            const float needed = skills->experiencePassive->getNextLevelDiff();
            EXPECT_GT(needed, previous) << "experience needed grows with the level";
            previous = needed;
        }
        // The loop wrote into the container's own passive, so its level is put back to 0 before
        // leaving.
        skills->experiencePassive->Level = 0;
    }
    platform::ContentLibrary::SetCurrent(nullptr);
}
