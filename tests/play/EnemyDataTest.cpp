/*
 * Checks how EnemyData picks a value for the stored player level: the level is the index into each
 * table, clamped to that table's own length, and an empty table gives zero or null and a log line.
 */
#include <gtest/gtest.h>

#include "platform/content/Material.h"
#include "play/EnemyData.h"
#include "play/MaterialBin.h"
#include "support/TestWorld.h"

using Orbek::Strondel::EnemyData;
using testsupport::TestWorld;

// At level 2, health stops at its last entry (20), damage still reads index 2 (3) and speed has
// only index 0 (3.5). Level -2 reads index 0 everywhere.
TEST(EnemyData, PerLevelLookupsClampEachTableSeparately) {
    TestWorld world;
    EnemyData kind;
    kind.HealtByGameLevel = {10, 20};
    kind.DamageByGameLevel = {1, 2, 3, 4};
    kind.SpeedByGameLevel = {3.5f};
    MaterialBin early, late;
    kind.MainMaterialByGameLevel = {&early, &late};
    struct Case {
        int level;
        float health, damage, speed;
        MaterialBin* mat;
    };
    for (const Case& c : {Case{0, 10, 1, 3.5f, &early}, Case{1, 20, 2, 3.5f, &late}, Case{2, 20, 3, 3.5f, &late},
                          Case{5, 20, 4, 3.5f, &late}, Case{-2, 10, 1, 3.5f, &early}}) {
        world.prefs().SetInt("Level", c.level);
        EXPECT_EQ(kind.getCurrentHealth(), c.health) << "level " << c.level;
        EXPECT_EQ(kind.getCurrentDamage(), c.damage) << "level " << c.level;
        EXPECT_EQ(kind.getCurrentSpeed(), c.speed) << "level " << c.level;
        EXPECT_EQ(kind.getCurrentMainMat(), c.mat) << "level " << c.level;
    }
    // Clamping is normal play and stays silent.
    EXPECT_EQ(world.logs().Lines().size(), 0u);
}

TEST(EnemyData, EmptyTablesGiveZeroOrNoneWithALogLine) {
    TestWorld world;
    EnemyData kind;
    // The name appears in the log lines checked below, telling which enemy's table is empty.
    kind.SetName("Grunt");
    world.prefs().SetInt("Level", 3);
    EXPECT_EQ(kind.getCurrentHealth(), 0.0f);
    EXPECT_EQ(kind.getCurrentDamage(), 0.0f);
    EXPECT_EQ(kind.getCurrentSpeed(), 0.0f);
    EXPECT_EQ(kind.getCurrentMainMat(), nullptr);
    EXPECT_TRUE(world.logs().Contains("EnemyData Grunt: HealtByGameLevel is empty"));
    EXPECT_TRUE(world.logs().Contains("EnemyData Grunt: MainMaterialByGameLevel is empty"));
    EXPECT_EQ(kind.Scale, 1.0f);
}
