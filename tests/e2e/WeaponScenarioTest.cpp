#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/StrondelProcess.h"
#include "support/TempContent.h"

namespace {

// Kills of the first wave at the script's dump 12 s in, when the player has not fought back.
int KillsAtTwelveSeconds(const std::string& script, const testsupport::TempContent& scratch) {
    const testsupport::Outcome run =
        testsupport::Strondel("run --headless --prefs :memory: --log-level warning --script " + script, scratch.base());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const std::string& line : testsupport::Lines(run.out)) {
        const nlohmann::json dump = nlohmann::json::parse(line, nullptr, false);
        if (dump.is_object() && dump.contains("dump") && dump["time"].get<double>() > 11.0) {
            EXPECT_TRUE(dump.contains("enemyDamage"));
            return dump["wave"]["kills"].get<int>();
        }
    }
    ADD_FAILURE() << "no dump at 12 s in\n" << run.out;
    return -1;
}

}  // namespace

// The shipped first level with one placed weapon or train skill granted: it is cast on its cool-down and kills
// some of the first wave by 12 s, where a player without it kills none.
TEST(WeaponScenario, EachPlacedWeaponKillsPartOfTheFirstWave) {
    testsupport::TempContent scratch;
    scratch.Write("none.json", R"([{"at": 12, "do": "dump"}])");
    EXPECT_EQ(KillsAtTwelveSeconds(scratch.root() + "/none.json", scratch), 0);
    for (const char* weapon : {"LandMine", "FuseRocket", "EnergyShield", "NovaExplosion", "BulletRain"}) {
        SCOPED_TRACE(weapon);
        const std::string script = std::string(STRONDEL_SOURCE_DIR) + "/scenarios/weapons/" + weapon + ".json";
        EXPECT_GT(KillsAtTwelveSeconds(script, scratch), 0);
    }
}
