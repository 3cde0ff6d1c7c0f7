/*
 * Writes small skill assets to a temporary folder, loads them, verifies the library and looks for
 * the warnings in the log. Three of the skills break at least one rule and the fourth breaks none,
 * so both missing and needless warnings show up.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/TempContent.h"
#include "support/TestWorld.h"

TEST(SkillContentCheck, WarnsAboutSkillsThatWouldCastEveryFrameSpawnPerEnemyOrNeverStop) {
    testsupport::TestWorld world;
    testsupport::TempContent content;
    // Equal minimum and maximum hold the value constant, so a skill using Zero has a cool-down of
    // 0 s and one using Two has 2 s.
    content.Write("assets/Zero.json",
                  R"({"type": "Property", "fields": {"valueCurve": 1, "minValue": 0, "maxValue": 0}})");
    content.Write("assets/Two.json",
                  R"({"type": "Property", "fields": {"valueCurve": 1, "minValue": 2, "maxValue": 2}})");
    content.Write("assets/Mines.json", R"({"type": "ActiveSkillSpawn", "fields": {"name": "MINES",
        "CoolDown": {"asset": "Two"}}})");
    content.Write("assets/Nova.json", R"({"type": "AttackSkillAOECircularDOT", "fields": {"name": "NOVA EXPLOSION",
        "CoolDown": {"asset": "Zero"}, "interval": 0}})");
    content.Write("assets/Flame.json", R"({"type": "AttackSkillAOECircular", "fields": {"name": "FLAME THROWER",
        "CoolDown": {"asset": "Two"}}})");
    content.Write("assets/Fine.json", R"({"type": "AttackSkillAOECircularDOT", "fields": {"name": "FIRE CONE",
        "isDOT": true, "CoolDown": {"asset": "Two"}}})");
    content.Load();
    content.library().Verify(content.check());
    EXPECT_TRUE(content.check().ok()) << "warnings, not problems";
    const auto& logs = world.logs();
    EXPECT_TRUE(logs.Contains("Mines.json: $.fields.selfTargeted: a spawn skill that is not self-targeted"));
    EXPECT_TRUE(logs.Contains("Nova.json: $.fields.CoolDown: a cool-down of 0 s"));
    EXPECT_TRUE(logs.Contains("Nova.json: $.fields.interval"));
    EXPECT_TRUE(logs.Contains("Nova.json: $.fields.isDOT"));
    EXPECT_TRUE(logs.Contains("Flame.json: $.fields.isDOT"));
    // A skill warned about for one field must not be warned about for its valid 2 s cool-down as
    // well.
    EXPECT_FALSE(logs.Contains("Flame.json: $.fields.CoolDown"));
    EXPECT_FALSE(logs.Contains("Fine.json"));
    EXPECT_FALSE(logs.Contains("Mines.json: $.fields.CoolDown"));
}
