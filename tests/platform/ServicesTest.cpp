/*
 * Checks that haptic impulses reach the installed backend and that analytics and social calls end
 * up as JSON lines in one event file. The haptics switch and backend, the event path and the
 * initialised flags are static state, and a new TestWorld puts them back to their defaults, so a
 * test makes its world before touching them. Tests that write files add a TempDir and read the
 * result back with ReadLines. Failed writes and callbacks do not reach the caller, so they are
 * observed through the world's captured logs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/base/PlatformError.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/services/LogHapticsBackend.h"
#include "platform/services/ServiceEventFile.h"
#include "platform/services/SocialSdk.h"
#include "support/TestWorld.h"

using platform::Analytics;
using platform::HapticImpulse;
using platform::Haptics;
using platform::ProgressionStatus;
using platform::ServiceEventFile;
using platform::SocialSdk;
using testsupport::TestWorld;

namespace {

// A fresh temporary directory, removed afterwards.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        // The process id keeps parallel runs apart and the counter keeps directories within one
        // run apart. The remove_all below clears what an earlier process with the same id may have
        // left, so Empty starts out true.
        path_ = std::filesystem::temp_directory_path() /
                ("strondel-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports a failure through ec. A thrown one would end the
        // program, because destructors are noexcept by default.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    bool Empty() const { return std::filesystem::is_empty(path_); }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened gives an empty vector rather than an error, and the newline that
// ends the last line adds no extra entry.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct RecordingBackend : platform::HapticsBackend {
    // Borrowed, not owned: it must be set before the first Play, and the vector must outlive the
    // last one.
    std::vector<HapticImpulse>* played = nullptr;
    void Play(HapticImpulse impulse) override { played->push_back(impulse); }
};

}  // namespace

TEST(Haptics, ImpulsesPlayOnlyWhileTheGlobalSwitchIsOn) {
    TestWorld world;
    std::vector<HapticImpulse> played;
    auto backend = std::make_unique<RecordingBackend>();
    // Set before the move below, after which the local pointer is null.
    backend->played = &played;
    Haptics::SetBackend(std::move(backend));
    EXPECT_TRUE(Haptics::IsEnabled()) << "on until someone switches it off";
    Haptics::Light();
    Haptics::Medium();
    Haptics::Heavy();
    // The next two impulses are dropped, not queued: six calls are made, four are recorded, and
    // switching on again brings back neither.
    Haptics::SetEnabled(false);
    Haptics::Heavy();
    Haptics::Light();
    EXPECT_FALSE(Haptics::IsEnabled());
    Haptics::SetEnabled(true);
    Haptics::Medium();
    EXPECT_EQ(played, (std::vector<HapticImpulse>{HapticImpulse::Light, HapticImpulse::Medium, HapticImpulse::Heavy,
                                                  HapticImpulse::Medium}));
}

TEST(Haptics, TheHeadlessBackendLogsAndCountsEachImpulseAndEachRunStartsSwitchedOnWithIt) {
    {
        // This world leaves the switch off and a foreign backend installed, and the second world
        // must undo both. No impulse is played here, so the recorder's null vector is not touched.
        TestWorld world;
        Haptics::SetEnabled(false);
        Haptics::SetBackend(std::make_unique<RecordingBackend>());
    }
    TestWorld world;
    EXPECT_TRUE(Haptics::IsEnabled());
    // The cast proves which backend is installed and gives the pointer the counts are read
    // through.
    auto* log = dynamic_cast<platform::LogHapticsBackend*>(&Haptics::Backend());
    ASSERT_NE(log, nullptr);
    Haptics::Light();
    Haptics::Light();
    Haptics::Heavy();
    EXPECT_EQ(log->PlayedCount(HapticImpulse::Light), 2u);
    EXPECT_EQ(log->PlayedCount(HapticImpulse::Medium), 0u);
    // Without an argument the count covers the kinds together: 2 light + 0 medium + 1 heavy = 3.
    EXPECT_EQ(log->PlayedCount(), 3u);
    EXPECT_EQ(world.logs().Count("Haptic impulse: light"), 2u);
    EXPECT_TRUE(world.logs().Contains("Haptic impulse: heavy"));
}

TEST(ServiceEvents, AnalyticsAndSocialCallsAreAppendedAsJsonLinesWithTheRunsRealTime) {
    TempDir dir;
    TestWorld world;
    // TempDir makes only the top directory, so the writer has to create "data" itself for the
    // lines below to exist.
    const auto file = dir.path() / "data" / "events.jsonl";
    ServiceEventFile::SetPath(file);
    bool called = false;
    // The expected lines put "initialise" ahead of the callback's three events, so it must be
    // recorded before the callback runs.
    SocialSdk::Initialize([&called] {
        called = true;
        EXPECT_TRUE(SocialSdk::IsInitialized()) << "the callback finds the SDK initialised";
        SocialSdk::ActivateApp();
        SocialSdk::SetAdvertiserTrackingEnabled(true);
        SocialSdk::SetAutoLogAppEventsEnabled(true);
    });
    EXPECT_TRUE(called) << "the local backend initialises inside the call";
    Analytics::Initialize();
    EXPECT_TRUE(Analytics::IsInitialized());
    // Twelve frames at 60 per second are 12 / 60 = 0.2 s, the realTime of the three progression
    // lines. The earlier events keep 0.0.
    world.Step(12);
    Analytics::ProgressionEvent(ProgressionStatus::Start, "4");
    Analytics::ProgressionEvent(ProgressionStatus::Fail);
    Analytics::ProgressionEvent(ProgressionStatus::Complete, "say \"hi\"");

    // Whole lines are compared, so key order, number format and the escaped quotes are all fixed
    // here. The status codes do not follow the order of the calls: Start is 1, Complete 2 and Fail
    // 3.
    EXPECT_EQ(ReadLines(file), (std::vector<std::string>{
                                   R"({"service":"social","event":"initialise","realTime":0.0})",
                                   R"({"service":"social","event":"activateApp","realTime":0.0})",
                                   R"({"service":"social","event":"advertiserTracking","enabled":true,"realTime":0.0})",
                                   R"({"service":"social","event":"autoLogAppEvents","enabled":true,"realTime":0.0})",
                                   R"({"service":"analytics","event":"initialise","realTime":0.0})",
                                   R"({"service":"analytics","event":"progression","status":"Start","statusCode":1,)"
                                   R"("progression":"4","initialised":true,"realTime":0.2})",
                                   R"({"service":"analytics","event":"progression","status":"Fail","statusCode":3,)"
                                   R"("progression":"","initialised":true,"realTime":0.2})",
                                   R"({"service":"analytics","event":"progression","status":"Complete","statusCode":2,)"
                                   R"("progression":"say \"hi\"","initialised":true,"realTime":0.2})",
                               }));
}

TEST(ServiceEvents, NothingIsWrittenWithoutAPath) {
    TempDir dir;
    {
        TestWorld world;
        // Sets a path but sends no event, so the directory must stay empty and the next world must
        // have forgotten the path.
        ServiceEventFile::SetPath(dir.path() / "events.jsonl");
    }
    TestWorld world;
    EXPECT_TRUE(ServiceEventFile::Path().empty()) << "each run starts with no path";
    EXPECT_FALSE(Analytics::IsInitialized());
    EXPECT_FALSE(SocialSdk::IsInitialized());
    Analytics::Initialize();
    Analytics::ProgressionEvent(ProgressionStatus::Start, "0");
    SocialSdk::Initialize({});
    SocialSdk::ActivateApp();
    EXPECT_TRUE(dir.Empty());
    EXPECT_TRUE(SocialSdk::IsInitialized()) << "the calls still work";
    // Having no path is a normal state and must not be reported as a failed write.
    EXPECT_EQ(world.logs().CountLevel(platform::LogLevel::Warning), 0u);
}

TEST(ServiceEvents, AFileThatCannotBeWrittenWarnsOnceAndAFailingCallbackIsContained) {
    TempDir dir;
    TestWorld world;
    const auto blocker = dir.path() / "not-a-directory";
    // The temporary stream closes at the end of the statement and leaves a regular file. No file
    // can be created beneath it, whatever the permissions.
    std::ofstream(blocker) << "x";
    ServiceEventFile::SetPath(blocker / "events.jsonl");
    Analytics::Initialize();
    Analytics::ProgressionEvent(ProgressionStatus::Start, "1");
    // Two events fail to be written, yet the warning comes once.
    EXPECT_EQ(world.logs().Count("Service events: cannot write to"), 1u);
    EXPECT_TRUE(world.logs().Contains((blocker / "events.jsonl").string()));

    // The exception is caught inside Initialize and logged as an error, and the SDK still counts
    // as initialised.
    SocialSdk::Initialize([] { throw platform::NullReferenceError("no app id"); });
    EXPECT_TRUE(world.logs().Contains(platform::LogLevel::Error, "no app id"));
    EXPECT_TRUE(SocialSdk::IsInitialized());
}

// Only the file name is replaced, so a bare "prefs.db" gives a bare "events.jsonl". SQLite's
// ":memory:" names no file on disk, so there is nothing to lie beside and the result is empty.
TEST(ServiceEvents, TheFileLiesNextToThePreferencesStore) {
    EXPECT_EQ(ServiceEventFile::BesidePrefs("/home/p/.local/share/strondel/prefs.db"),
              std::filesystem::path("/home/p/.local/share/strondel/events.jsonl"));
    EXPECT_EQ(ServiceEventFile::BesidePrefs("prefs.db"), std::filesystem::path("events.jsonl"));
    EXPECT_TRUE(ServiceEventFile::BesidePrefs(":memory:").empty());
    EXPECT_TRUE(ServiceEventFile::BesidePrefs("").empty());
}
