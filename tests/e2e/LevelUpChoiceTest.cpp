#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/StrondelProcess.h"
#include "support/TempContent.h"

namespace {

using testsupport::Lines;
using testsupport::Outcome;
using testsupport::Strondel;

std::string Field(const std::string& dump, const std::string& pattern) {
    std::smatch m;
    const std::regex re(pattern);
    return std::regex_search(dump, m, re) ? m[1].str() : std::string("<missing>");
}

// The names in the dump's "offer" list.
std::vector<std::string> Offer(const std::string& dump) {
    const std::string list = Field(dump, R"re("offer":\[([^\]]*)\])re");
    std::vector<std::string> names;
    static const std::regex name(R"re("([^"]*)")re");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), name); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1].str());
    return names;
}

}  // namespace

// The shipped game: experience (the U key) brings a level-up; the panel stops the game and offers
// three different skills; pressing the first button gives that skill at level 1 and resumes play;
// its casts kill the first wave; the next level-up offers again.
TEST(LevelUpChoice, TheFirstLevelUpOffersThreeSkillsAndTheChosenOneKillsTheWave) {
    testsupport::TempContent scratch;
    const std::string script = scratch.base() + "/levelup.json";
    std::ofstream(script) << R"([
        {"at": 1.0, "do": "keyHold", "key": "U"}, {"at": 1.1, "do": "keyRelease", "key": "U"},
        {"at": 1.5, "do": "dump"},
        {"at": 2.0, "do": "button", "name": "SkillButton0"},
        {"at": 2.1, "do": "dump"},
        {"at": 25.0, "do": "dump"}])";
    const Outcome run =
        Strondel("run --headless --prefs :memory: --log-level warning --seconds 26 --script " + script, scratch.base());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const std::string& line : Lines(run.err)) EXPECT_EQ(line.find("error"), std::string::npos) << line;
    std::vector<std::string> dumps;
    for (const std::string& line : Lines(run.out))
        if (line.find("\"dump\":") != std::string::npos) dumps.push_back(line);
    ASSERT_EQ(dumps.size(), 3u) << run.out;

    EXPECT_EQ(Field(dumps[0], R"re("gameState":"([A-Za-z]+)")re"), "LevelUp");
    EXPECT_EQ(Field(dumps[0], R"re("timeScale":([0-9.]+))re"), "0.0");
    const std::vector<std::string> offer = Offer(dumps[0]);
    ASSERT_EQ(offer.size(), 3u) << dumps[0];
    EXPECT_EQ(std::set<std::string>(offer.begin(), offer.end()).size(), 3u) << "three different skills";

    EXPECT_EQ(Field(dumps[1], R"re("gameState":"([A-Za-z]+)")re"), "Playing");
    EXPECT_EQ(Field(dumps[1], R"re("timeScale":([0-9.]+))re"), "1.0");
    EXPECT_NE(dumps[1].find("{\"name\":\"" + offer[0] + "\",\"level\":1,\"active\":true}"), std::string::npos)
        << dumps[1];

    const int kills = std::stoi(Field(dumps[2], R"re("kills":([0-9]+))re"));
    EXPECT_GT(kills, 0) << "the skill kills enemies of the first wave: " << dumps[2];
    EXPECT_NE(Field(dumps[2], R"re("gameState":"([A-Za-z]+)")re"), "Fail");
}

// Two level-ups in a row through the panel: the second offer is made too (the first real level-up
// does not use up the panel's first enable), and each choice resumes play.
TEST(LevelUpChoice, ASecondLevelUpOffersAgain) {
    testsupport::TempContent scratch;
    const std::string script = scratch.base() + "/twice.json";
    std::ofstream(script) << R"([
        {"at": 1.0, "do": "keyHold", "key": "U"}, {"at": 1.1, "do": "keyRelease", "key": "U"},
        {"at": 1.3, "do": "button", "name": "SkillButton0"},
        {"at": 1.5, "do": "keyHold", "key": "U"}, {"at": 1.7, "do": "keyRelease", "key": "U"},
        {"at": 1.9, "do": "dump"},
        {"at": 2.0, "do": "button", "name": "SkillButton1"},
        {"at": 2.1, "do": "dump"}])";
    const Outcome run =
        Strondel("run --headless --prefs :memory: --log-level warning --script " + script, scratch.base());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> dumps;
    for (const std::string& line : Lines(run.out))
        if (line.find("\"dump\":") != std::string::npos) dumps.push_back(line);
    ASSERT_EQ(dumps.size(), 2u) << run.out;
    EXPECT_EQ(Field(dumps[0], R"re("gameState":"([A-Za-z]+)")re"), "LevelUp");
    EXPECT_EQ(Offer(dumps[0]).size(), 3u) << dumps[0];
    EXPECT_EQ(Field(dumps[1], R"re("gameState":"([A-Za-z]+)")re"), "Playing");
    EXPECT_EQ(Field(dumps[1], R"re("timeScale":([0-9.]+))re"), "1.0");
    EXPECT_GE(std::stoi(Field(dumps[1], R"re("player":\{"health":[^,]*,"level":([0-9]+))re")), 2);
}

// A level-up panel authored inactive would spend its first enable on the first real level-up:
// `strondel check` reports it against the boot.
TEST(LevelUpChoice, CheckReportsALevelUpPanelAuthoredInactive) {
    testsupport::TempContent scratch;
    const std::filesystem::path copy = std::filesystem::path(scratch.base()) / "shipped";
    std::filesystem::copy(std::filesystem::path(STRONDEL_SOURCE_DIR) / "content", copy,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path scene = copy / "scenes" / "ManagerScene.json";
    std::string text = testsupport::ReadFile(scene);
    const std::string id = "\"id\": \"levelUpPanel\",";
    const auto at = text.find(id);
    ASSERT_NE(at, std::string::npos);
    text.insert(at + id.size(), " \"active\": false,");
    std::ofstream(scene, std::ios::binary | std::ios::trunc) << text;

    const Outcome check = Strondel("check --content " + copy.string(), scratch.base());
    EXPECT_EQ(check.exitCode, 2) << check.out << check.err;
    EXPECT_NE(check.out.find("the level-up panel is authored inactive"), std::string::npos) << check.out;
}

// The autopilot's driver picks a skill at each level-up through the panel's buttons, by its order
// of preference, and says which; play resumes each time.
TEST(LevelUpChoice, TheAutopilotPicksASkillAtEveryLevelUp) {
    testsupport::TempContent scratch;
    const std::string script = scratch.base() + "/xp.json";
    std::ofstream(script) << R"([
        {"at": 5.0, "do": "keyHold", "key": "U"}, {"at": 5.1, "do": "keyRelease", "key": "U"},
        {"at": 9.0, "do": "keyHold", "key": "U"}, {"at": 9.1, "do": "keyRelease", "key": "U"}])";
    const Outcome run =
        Strondel("run --headless --autoplay --seconds 12 --prefs :memory: --log-level warning --script " + script,
                 scratch.base());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    static const std::regex chosen(R"(^strondel: ([0-9.]+) s: level 0 \(Level01\) skill chosen: (.+) \(level 1\)$)");
    std::vector<std::string> skills;
    for (const std::string& line : Lines(run.err)) {
        std::smatch m;
        if (std::regex_match(line, m, chosen)) skills.push_back(m[2].str());
    }
    EXPECT_EQ(skills, (std::vector<std::string>{"FIRE CONE", "FLAME THROWER"})) << run.err;
    EXPECT_NE(run.out.find(R"("gameState":"Playing")"), std::string::npos) << run.out;
}
