#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/StrondelProcess.h"
#include "support/TempContent.h"

namespace {

int IntAt(const std::string& json, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(json, m, std::regex(pattern))) return -1;
    return std::stoi(m[1].str());
}

}  // namespace

// A headless run hears nothing but records every sound: each experience pickup that arrives plays
// the Collect sound once. The autopilot plays; holding the developer key U (one experience per frame)
// makes sure pickups arrive even in a level where nothing has died yet.
TEST(HeadlessSound, EveryPickupCollectedPlaysTheCollectSoundOnTheNullBackend) {
    testsupport::TempContent scratch;
    const std::filesystem::path script = std::filesystem::path(scratch.base()) / "script.json";
    std::ofstream(script) << R"([{"at": 4.0, "do": "keyHold", "key": "U"},
                                 {"at": 4.5, "do": "keyRelease", "key": "U"},
                                 {"at": 20.0, "do": "dump"}])";
    const testsupport::Outcome run = testsupport::Strondel(
        "run --headless --autoplay --seconds 40 --prefs :memory: --log-level off --script " + script.string(),
        scratch.base());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string summary = testsupport::Lines(run.out).back();
    ASSERT_NE(summary.find(R"("audio":{"backend":"null")"), std::string::npos) << summary;
    const int collects = IntAt(summary, R"("Collect":([0-9]+))");
    const int pickups = IntAt(summary, R"("xpPickups":([0-9]+))");
    EXPECT_GE(pickups, 25) << "half a second of U at 60 frames per second";
    EXPECT_EQ(collects, pickups) << summary;
}

// A scenario script changes settings as the settings window does: stored under their prefixed
// keys (the summary lists the store) and applied; an unknown setting refuses the script.
TEST(HeadlessSound, AScriptChangesSettingsAndAnUnknownOneIsRefused) {
    testsupport::TempContent scratch;
    const std::filesystem::path script = std::filesystem::path(scratch.base()) / "script.json";
    std::ofstream(script) << R"([{"at": 1.0, "do": "setting", "name": "Muted", "value": 1},
                                 {"at": 1.0, "do": "setting", "name": "MasterVolume", "value": 0.25}])";
    const testsupport::Outcome run = testsupport::Strondel(
        "run --headless --prefs :memory: --log-level off --script " + script.string(), scratch.base());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string summary = testsupport::Lines(run.out).back();
    EXPECT_NE(summary.find(R"("Settings.Muted":1)"), std::string::npos) << summary;
    EXPECT_NE(summary.find(R"("Settings.MasterVolume":0.25)"), std::string::npos) << summary;

    std::ofstream(script) << R"([{"at": 1.0, "do": "setting", "name": "Loudness", "value": 1}])";
    const testsupport::Outcome bad = testsupport::Strondel(
        "run --headless --prefs :memory: --log-level off --script " + script.string(), scratch.base());
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("unknown setting \"Loudness\""), std::string::npos) << bad.err;
}
