#include "app/HeadlessRunner.h"

#include <chrono>
#include <memory>
#include <ostream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/base/LogCapture.h"
#include "platform/base/PlatformError.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/ContentLibrary.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/scenes/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/ServiceEventFile.h"
#include "platform/store/Prefs.h"

namespace app {
namespace {

constexpr const char* kBootScene = "ManagerScene";
// The run keeps counts of every line and only its last lines, however long it goes.
constexpr std::size_t kLogTail = 32;

}  // namespace

int HeadlessRunner::Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err) {
    // Counts from the start: opening the store may already warn (a damaged one is moved aside).
    platform::LogCapture logs(kLogTail);
    std::unique_ptr<platform::Prefs> prefs;
    const std::string prefsPath = options.prefsPath.empty() ? platform::Prefs::DefaultPath() : options.prefsPath;
    try {
        prefs = platform::Prefs::Open(prefsPath);
    } catch (const platform::PlatformError& e) {
        err << "strondel: " << e.what() << '\n';  // the message names the store
        return 1;
    }
    platform::Prefs::SetCurrent(prefs.get());

    platform::ContentLibrary content(options.contentDir);
    int exitCode = 0;
    std::size_t frames = 0;
    std::vector<std::string> scenesAtEnd;
    std::size_t scenesLoaded = 0;
    {
        platform::Engine engine(platform::EngineConfig{true, 1.0 / 60.0, options.seed});
        // The local analytics and social-SDK backends write beside the store (nothing for ":memory:").
        platform::ServiceEventFile::SetPath(platform::ServiceEventFile::BesidePrefs(prefsPath));
        platform::ContentLibrary::SetCurrent(&content);
        platform::ContentCheck check(&content);
        content.Load(check);
        content.Verify(check);
        if (!check.ok()) {
            err << "strondel: content error: " << check.problems().front().Text();
            if (check.problems().size() > 1) {
                err << " (and " << check.problems().size() - 1 << " more; see strondel check)";
            }
            err << '\n';
            exitCode = 2;
        } else if (!engine.scenes().LoadSceneAsync(kBootScene, platform::LoadSceneMode::Single)) {
            err << "strondel: the content has no scene " << kBootScene << '\n';
            exitCode = 2;
        } else {
            const auto wallStart = std::chrono::steady_clock::now();
            const std::uint64_t firstFrame = platform::Time::FrameCount();
            while (platform::Time::RealTimePrecise() + 1e-9 < options.seconds && !engine.QuitRequested()) {
                engine.RunFrame();
                if (options.speed > 0.0) {
                    // Paced: never ahead of `speed` times the wall clock. The range of --speed keeps
                    // the due time inside the clock's range until the run has lasted centuries.
                    const auto due =
                        wallStart +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(platform::Time::RealTimePrecise() / options.speed));
                    std::this_thread::sleep_until(due);
                }
            }
            frames = platform::Time::FrameCount() - firstFrame;
            scenesLoaded = engine.scenes().completedLoadCount();
            for (int i = 0; i < engine.scenes().sceneCount(); ++i) {
                scenesAtEnd.push_back(engine.scenes().GetSceneAt(i)->name());
            }
        }
        engine.Shutdown();
    }
    platform::ContentLibrary::SetCurrent(nullptr);
    platform::Prefs::SetCurrent(nullptr);
    // The last save may wait for another program's lock longer than a frame would; its outcome counts.
    prefs->FlushBeforeQuit();
    if (exitCode != 0) return exitCode;

    nlohmann::ordered_json summary;
    summary["seconds"] = options.seconds;
    summary["frames"] = frames;
    summary["seed"] = options.seed;
    summary["autoplay"] = options.autoplay;
    summary["scenesLoaded"] = scenesLoaded;
    summary["scenes"] = scenesAtEnd;
    summary["warnings"] = logs.CountLevel(platform::LogLevel::Warning);
    summary["errors"] = logs.CountLevel(platform::LogLevel::Error);
    out << summary.dump() << '\n';
    return 0;
}

}  // namespace app
