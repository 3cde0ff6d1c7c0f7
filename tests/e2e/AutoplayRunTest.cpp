#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/StrondelProcess.h"
#include "support/TempContent.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testsupport::Lines;
using testsupport::Outcome;
using testsupport::Strondel;

std::vector<std::string> Built(const Json& dump) {
    std::vector<std::string> names;
    for (const auto& name : dump.at("stationsBuilt")) names.push_back(name.get<std::string>());
    std::sort(names.begin(), names.end());
    return names;
}

bool Includes(const std::vector<std::string>& all, const std::vector<std::string>& some) {
    return std::includes(all.begin(), all.end(), some.begin(), some.end());
}

// From a fresh store the autopilot builds the first track, wins the tutorial and the second level
// and reaches the third, leaving each level through its panel's button. (How much of a track it
// builds before the train reaches the end depends on how long it fights.)
TEST(AutoplayRun, WinsTheFirstLevelsByBuildingTheirTracksAndReachesTheThird) {
    testsupport::TempContent scratch;
    const Outcome o = Strondel("run --headless --autoplay --levels 2 --seconds 400 --prefs :memory:", scratch.base());
    ASSERT_EQ(o.exitCode, 0) << o.err;
    for (const char* line :
         {"level 0 (Level01) rail station RailStation1 built (2 of 8)", "level 0 (Level01) won",
          "level 1 (Level02) won", "level 2 (Level03) started", "level 0 (Level01) wave 1 started"}) {
        EXPECT_NE(o.err.find(line), std::string::npos) << line << "\n" << o.err;
    }
    EXPECT_TRUE(std::regex_search(
        o.err, std::regex(R"(run ended after [0-9.]+ s: 2 levels won, [0-9]+ lost, [0-9]+ enemies killed)")))
        << o.err;
    const Json summary = Json::parse(Lines(o.out).at(0));
    EXPECT_EQ(summary.at("levelsWon"), 2);
    EXPECT_EQ(summary.at("level"), 2);
    EXPECT_EQ(summary.at("prefs").at("LEVEL_"), 2) << "the next-level button was pressed once per level";
}

// The autopilot fights as it builds: it leads the horde into the main turret's reach, the turret
// kills, the experience brings level-ups and it picks skills, and it still wins its levels.
TEST(AutoplayRun, TheAutopilotFightsLevelsUpAndPicksSkillsWhileItWins) {
    testsupport::TempContent scratch;
    const Outcome o = Strondel(
        "run --headless --autoplay --levels 1 --seconds 200 --prefs :memory: --log-level warning", scratch.base());
    ASSERT_EQ(o.exitCode, 0) << o.err;
    static const std::regex ended(R"(run ended after [0-9.]+ s: 1 level won, 0 lost, ([0-9]+) enemies killed)");
    static const std::regex status(R"(status: .* ([0-9]+) killed in the level, ([0-9]+) by the turret)");
    static const std::regex chosen(R"(\) skill chosen: (.+) \(level [0-9]+\)$)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(o.err, m, ended)) << o.err;
    const int kills = std::stoi(m[1].str());
    EXPECT_GE(kills, 12) << o.err;
    int skills = 0;
    int turretKills = 0;
    for (const std::string& line : Lines(o.err)) {
        if (std::regex_search(line, m, chosen)) ++skills;
        if (std::regex_search(line, m, status)) {
            EXPECT_LE(std::stoi(m[2].str()), std::stoi(m[1].str())) << line;
            turretKills = std::max(turretKills, std::stoi(m[2].str()));
        }
    }
    EXPECT_GE(skills, 1) << o.err;
    EXPECT_GE(turretKills, 1) << o.err;
    const Json summary = Json::parse(Lines(o.out).at(0));
    EXPECT_EQ(summary.at("kills"), kills);
}

// A run that saves mid-level and ends; the next run on the same store puts the train where it was
// and builds the stations that were built.
TEST(AutoplayRun, ASavedLevelIsContinuedByTheNextRun) {
    testsupport::TempContent scratch;
    const std::string prefs = (fs::path(scratch.base()) / "prefs.db").string();
    const fs::path first = fs::path(scratch.base()) / "first.json";
    std::ofstream(first) << R"([{"at": 30, "do": "raise", "event": "Save"}, {"at": 30, "do": "dump"}])";
    const Outcome played =
        Strondel("run --headless --autoplay --script " + first.string() + " --prefs " + prefs, scratch.base());
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const auto out = Lines(played.out);
    ASSERT_EQ(out.size(), 2u) << played.out;
    const Json saved = Json::parse(out[0]);
    // Quitting saves once more: the end of the run is what the store holds.
    const Json ended = Json::parse(out[1]);
    ASSERT_FALSE(Built(saved).empty()) << out[0];
    EXPECT_EQ(ended.at("prefs").at("SnapshotLevel"), 0);
    EXPECT_EQ(ended.at("prefs").at("RailCount"), ended.at("railCount"));

    const fs::path second = fs::path(scratch.base()) / "second.json";
    std::ofstream(second) << R"([{"at": 0.1, "do": "dump"}])";
    const Outcome continued =
        Strondel("run --headless --script " + second.string() + " --prefs " + prefs, scratch.base());
    ASSERT_EQ(continued.exitCode, 0) << continued.err;
    const Json restored = Json::parse(Lines(continued.out).at(0));
    EXPECT_EQ(restored.at("scene"), "Level01");
    const auto at = ended.at("train").at("position");
    const auto now = restored.at("train").at("position");
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(now[i].get<double>(), at[i].get<double>(), 0.5) << i;
    EXPECT_TRUE(Includes(Built(restored), Built(ended))) << restored.dump() << "\n" << ended.dump();
    EXPECT_GE(restored.at("railCount").get<int>(), ended.at("railCount").get<int>());
    EXPECT_EQ(continued.err.find("discarded"), std::string::npos) << continued.err;
}

// A run killed outright mid-level (no pause, no quit) keeps the rails it had opened; the next run
// continues that level with those stations built.
TEST(AutoplayRun, ARunKilledMidLevelIsContinuedFromItsSnapshot) {
    testsupport::TempContent scratch;
    const std::string prefs = (fs::path(scratch.base()) / "prefs.db").string();
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(STRONDEL_BINARY, STRONDEL_BINARY, "run", "--headless", "--autoplay", "--seconds", "100000", "--speed",
              "20", "--prefs", prefs.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    FILE* err = fdopen(pipeFds[0], "r");
    ASSERT_NE(err, nullptr);
    std::string text;
    char line[512];
    while (std::fgets(line, sizeof line, err)) {
        text += line;
        if (std::string(line).find("RailStation2 built") != std::string::npos) break;
    }
    // A frame or two for the store to take the last opening.
    usleep(200 * 1000);
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::fclose(err);
    ASSERT_TRUE(WIFSIGNALED(status)) << text;
    ASSERT_NE(text.find("RailStation2 built"), std::string::npos) << text;
    ASSERT_EQ(text.find("won"), std::string::npos) << "killed mid-level: " << text;

    const fs::path script = fs::path(scratch.base()) / "look.json";
    std::ofstream(script) << R"([{"at": 0.5, "do": "dump"}])";
    const Outcome next = Strondel("run --headless --script " + script.string() + " --prefs " + prefs, scratch.base());
    ASSERT_EQ(next.exitCode, 0) << next.err;
    const Json restored = Json::parse(Lines(next.out).at(0));
    EXPECT_EQ(restored.at("scene"), "Level01");
    EXPECT_TRUE(Includes(Built(restored), {"RailStation0", "RailStation1", "RailStation2"})) << restored.dump();
}

}  // namespace
