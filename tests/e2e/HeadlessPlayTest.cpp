/*
 * Plays one headless game in a separate process and judges it by its text output alone. A single
 * pass over the error stream turns the progress lines into wave starts, status samples and the
 * times of death and failure. The expectations then compare those values with each other and with
 * the one JSON line on standard output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "support/StrondelProcess.h"
#include "support/TempContent.h"

namespace {

using testsupport::Lines;
using testsupport::Outcome;
using testsupport::Strondel;

// One parsed status line; time is the stamp in seconds taken from the line's prefix.
struct Status {
    double time;
    int enemies;
    float health;
};

}  // namespace

// The shipped first level, two minutes, nobody fighting back: the first wave is announced and
// spawns its enemies on the mesh, they chase the player and hit it, and the level is lost.
TEST(HeadlessPlay, OnTheFirstLevelTheWaveKillsAPlayerWhoDoesNotFightBack) {
    testsupport::TempContent scratch;
    const Outcome run = Strondel("run --headless --seconds 120 --prefs :memory: --log-level warning", scratch.base());
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // Matching goes in two stages: this prefix yields the time and the remaining text, and the
    // patterns below test that text. "strondel: 5.0 s: level 0 (Level01) player died" gives 5.0
    // and "player died".
    static const std::regex prefix(R"(^strondel: ([0-9.]+) s: level 0 \(Level01\) (.*)$)");
    static const std::regex waveStart(R"(^wave ([0-9]+) started: ([0-9]+) enemies$)");
    static const std::regex status(
        R"(^status: ([0-9]+) enemies alive, player health ([0-9.]+), [0-9]+ killed in the level, [0-9]+ by the turret$)");
    std::vector<int> wavesStarted;
    int waveEnemies = 0;
    std::vector<Status> statuses;
    // Minus one means the line never came, so the later check that diedAt exceeds 3 also fails
    // when no death was logged.
    double diedAt = -1.0;
    double failedAt = -1.0;
    const std::vector<std::string> lines = Lines(run.err);
    for (const std::string& line : lines) {
        // These two checks come before the prefix filter, so they also cover lines that are not
        // progress lines.
        EXPECT_EQ(line.find("no spawn point on the mesh"), std::string::npos) << line;
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
        std::smatch m;
        if (!std::regex_match(line, m, prefix)) continue;
        const double at = std::stod(m[1].str());
        const std::string what = m[2].str();
        std::smatch w;
        if (std::regex_match(what, w, waveStart)) {
            wavesStarted.push_back(std::stoi(w[1].str()));
            // Holds the size of the latest wave; the JSON check below, with "started":1, confirms
            // that there was just one.
            waveEnemies = std::stoi(w[2].str());
        } else if (std::regex_match(what, w, status)) {
            statuses.push_back({at, std::stoi(w[1].str()), std::stof(w[2].str())});
        } else if (what == "player died") {
            diedAt = at;
        } else if (what == "failed") {
            failedAt = at;
        }
    }
    ASSERT_FALSE(wavesStarted.empty()) << run.err;
    EXPECT_EQ(wavesStarted.front(), 1);
    EXPECT_GT(waveEnemies, 0);
    ASSERT_GE(statuses.size(), 2u) << run.err;
    EXPECT_NEAR(statuses[1].time - statuses[0].time, 5.0, 0.05) << "every 5 s of game time";
    EXPECT_EQ(statuses.back().enemies, waveEnemies) << "the whole wave spawned on the mesh and lives";
    EXPECT_FLOAT_EQ(statuses.front().health, 100.0f);
    EXPECT_LT(statuses.back().health, statuses.front().health) << "the enemies hit the player";
    ASSERT_GT(diedAt, 3.0) << run.err;
    EXPECT_EQ(failedAt, diedAt);
    // Counted over the raw lines because failedAt keeps the last time only and would hide a
    // repeat.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find(") failed") != std::string::npos; }),
              1)
        << "one LevelFail only";
    for (const Status& s : statuses) EXPECT_LT(s.time, diedAt) << "no status once the level is lost";

    const auto out = Lines(run.out);
    ASSERT_EQ(out.size(), 1u) << run.out;
    EXPECT_NE(out[0].find(R"("gameState":"Fail")"), std::string::npos) << out[0];
    EXPECT_NE(out[0].find(R"("wave":{"number":1,"started":1,"cleared":0,"kills":0,"total":)" +
                          std::to_string(waveEnemies) + "}"),
              std::string::npos)
        << out[0];
    EXPECT_NE(out[0].find(R"("enemies":)" + std::to_string(waveEnemies) + ","), std::string::npos) << out[0];
}
