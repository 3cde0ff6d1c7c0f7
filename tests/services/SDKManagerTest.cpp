#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "platform/services/Analytics.h"
#include "platform/services/ServiceEventFile.h"
#include "platform/services/SocialSdk.h"
#include "services/SDKManager.h"
#include "support/TestWorld.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::SDKManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventRunner;
using Orbek::Managers::Events::Listener;

namespace {

// A world whose service calls are recorded in a temporary events file.
struct Services {
    std::filesystem::path dir;
    testsupport::TestWorld world;
    MainManager* main = nullptr;

    Services() {
        // The process id keeps parallel runs apart and the counter keeps the tests of one process
        // apart: the first two directories of process 812 end in 812-0 and 812-1.
        static std::atomic<int> counter{0};
        dir = std::filesystem::temp_directory_path() /
              ("strondel-sdk-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // An earlier process may have had the same id and left its directory behind; old lines
        // would spoil the comparisons.
        std::filesystem::remove_all(dir);
        platform::ServiceEventFile::SetPath(dir / "events.jsonl");
        main = MainManager::Instance();
        main->Initialize();
    }
    ~Services() {
        // The overload with an error code does not throw on a file system error, which must not
        // escape from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The recorded lines that contain `fragment`, with the real time cut off.
    std::vector<std::string> Lines(const std::string& fragment = "") const {
        std::vector<std::string> out;
        std::ifstream in(dir / "events.jsonl");
        for (std::string line; std::getline(in, line);) {
            if (line.find(fragment) == std::string::npos) continue;
            // Cutting here also removes the closing brace, so it is put back:
            // {"event":"x","realTime":1.5} becomes {"event":"x"}. Any field after the time would
            // be lost too. A line without a time is kept whole.
            const auto at = line.find(",\"realTime\"");
            out.push_back(at == std::string::npos ? line : line.substr(0, at) + "}");
        }
        return out;
    }
    std::vector<std::string> Progressions() const { return Lines("\"event\":\"progression\""); }
};

// Lines are compared as text, so the fields must stand in exactly the order in which they are
// recorded.
std::string Progression(const char* status, int code, const std::string& text) {
    return std::string(R"({"service":"analytics","event":"progression","status":")") + status + R"(","statusCode":)" +
           std::to_string(code) + R"(,"progression":")" + text + R"(","initialised":true})";
}

}  // namespace

TEST(SDKManager, CreationStartsTheSocialSdkThenAnalyticsAndSchedulesTheAttributionCall) {
    Services s;
    auto& sdk = s.world.MakeWith<SDKManager>("SDK");
    EXPECT_EQ(s.Lines(), (std::vector<std::string>{
                             R"({"service":"social","event":"initialise"})",
                             R"({"service":"social","event":"activateApp"})",
                             R"({"service":"social","event":"advertiserTracking","enabled":true})",
                             R"({"service":"social","event":"autoLogAppEvents","enabled":true})",
                             R"({"service":"analytics","event":"initialise"})",
                         }));
    EXPECT_TRUE(platform::Analytics::IsInitialized());
    EXPECT_TRUE(sdk.IsCallPending("RegisterAppForNetworkAttribution"));
    // Slightly more than the one-second delay, so the call is surely due.
    s.world.Advance(1.1);
    EXPECT_FALSE(sdk.IsCallPending("RegisterAppForNetworkAttribution")) << "due one second after the callback";

    // A second manager in the same run finds the SDK initialised and only activates the app.
    s.world.MakeWith<SDKManager>("SDK 2");
    // Five lines from the first manager and two from the second; the new ones are at indexes 5 and
    // 6.
    const auto lines = s.Lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[5], R"({"service":"social","event":"activateApp"})");
    EXPECT_EQ(lines[6], R"({"service":"analytics","event":"initialise"})");
}

TEST(SDKManager, OnlyTheFirstLevelOfARunIsReported) {
    Services s;
    auto& sdk = s.world.MakeWith<SDKManager>("SDK");
    s.world.prefs().SetInt("Level", 4);
    sdk.Initialize();
    EXPECT_TRUE(sdk.IsInitialized());

    EventRunner::LevelStart();
    EventRunner::LevelSuccess();
    EventRunner::LevelFinish();  // the sweep removes the marked listeners
    sdk.Initialize();            // registered once per run: a second call adds nothing
    // A different number from the first level's, so a report that slipped through would show up as
    // "5".
    s.world.prefs().SetInt("Level", 5);
    EventRunner::LevelStart();
    EventRunner::LevelFail();
    EventRunner::LevelRestart();
    EventRunner::LevelStart();
    EventRunner::LevelSuccess();

    EXPECT_EQ(s.Progressions(),
              (std::vector<std::string>{Progression("Start", 1, "4"), Progression("Complete", 2, "4")}));
    // LevelStart is raised three times, but its listener runs only for the first.
    EXPECT_EQ(s.world.logs().Count("level start init"), 1u);
}

TEST(SDKManager, FailAndCompleteAcceptAMissingRecordAndTheDispatchGoesOn) {
    Services s;
    auto& sdk = s.world.MakeWith<SDKManager>("SDK");
    sdk.Initialize();
    struct Later {
        int heard = 0;
        void Hear(EventArgs*) { ++heard; }
    } later;
    auto* bus = s.main->eventManager.get();
    // Registered after the manager's own listeners, so these are reached only if the dispatch
    // survives them.
    bus->Register(EventTypes::LevelFail, Listener::Of<&Later::Hear>(&later));
    bus->Register(EventTypes::LevelSuccess, Listener::Of<&Later::Hear>(&later));
    s.world.prefs().SetInt("Level", 2);
    // Taken after the set-up, so that only errors from the two raises below count.
    const std::size_t errorsBefore = s.world.logs().CountLevel(platform::LogLevel::Error);

    EXPECT_NO_THROW(bus->InvokeEvent(EventTypes::LevelFail, nullptr));
    EXPECT_NO_THROW(bus->InvokeEvent(EventTypes::LevelSuccess, nullptr));
    EXPECT_EQ(later.heard, 2) << "the listeners after the SDK's still run";
    EXPECT_EQ(s.Progressions(),
              (std::vector<std::string>{Progression("Fail", 3, "2"), Progression("Complete", 2, "2")}))
        << "without a record the stored level is reported";
    EXPECT_EQ(s.world.logs().CountLevel(platform::LogLevel::Error), errorsBefore) << s.world.logs().Text();
}
