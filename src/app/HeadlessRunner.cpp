#include "app/HeadlessRunner.h"

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/CheckCommand.h"
#include "app/LevelProgress.h"
#include "app/ScenarioScript.h"
#include "app/StateDump.h"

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
#include "platform/ui/UiButtons.h"

namespace app {
namespace {

// A player's copy starts at the boot scene: its unloader brings up the manager scene, which loads
// the levels. `check` boots the same scene, so it fails whenever this run could not start.
constexpr const char* kBootScene = CheckCommand::kBootScene;
// Game seconds a run with --levels may take per level before it gives up.
constexpr double kSecondsPerLevel = 300.0;
// A scripted run without --seconds ends this long after its last step.
constexpr double kSecondsAfterScript = 1.0;
// The run keeps counts of every line and only its last lines, however long it goes.
constexpr std::size_t kLogTail = 32;

}  // namespace

int HeadlessRunner::Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err) {
    // A bad script is refused before anything runs or is stored.
    std::optional<ScenarioScript> script;
    if (!options.scriptPath.empty()) {
        try {
            script = ScenarioScript::Load(options.scriptPath);
        } catch (const ScenarioScript::Error& e) {
            err << "strondel: " << e.what() << '\n';
            return 2;
        }
    }
    double seconds = options.seconds;
    if (!options.secondsGiven && options.levels > 0) seconds = kSecondsPerLevel * options.levels;
    if (!options.secondsGiven && script) {
        seconds = (script->steps().empty() ? 0.0 : script->steps().back().at) + kSecondsAfterScript;
    }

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
    int levelsWon = 0;
    std::string endState;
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
            LevelProgress progress(err, options.levels);
            ScenarioScript::Host host;
            host.pressButton = [](const std::string& name) { return platform::UiButtons::PressByName(name); };
            int dumps = 0;
            host.dump = [&] { out << StateDump::Json("dump " + std::to_string(++dumps)) << '\n'; };
            const auto wallStart = std::chrono::steady_clock::now();
            const std::uint64_t firstFrame = platform::Time::FrameCount();
            while (platform::Time::RealTimePrecise() + 1e-9 < seconds && !engine.QuitRequested() && !progress.Done()) {
                progress.Update();
                if (script) script->RunDue(platform::Time::GameTimePrecise(), host);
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
            levelsWon = progress.levelsWon();
            endState = StateDump::Json("end");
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

    nlohmann::ordered_json summary = nlohmann::ordered_json::parse(endState);
    summary.erase("dump");
    summary["seconds"] = seconds;
    summary["frames"] = frames;
    summary["seed"] = options.seed;
    summary["autoplay"] = options.autoplay;
    summary["scenesLoaded"] = scenesLoaded;
    summary["scenes"] = scenesAtEnd;
    summary["warnings"] = logs.CountLevel(platform::LogLevel::Warning);
    summary["errors"] = logs.CountLevel(platform::LogLevel::Error);
    summary["levelsWon"] = levelsWon;
    out << summary.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    if (options.levels > 0 && levelsWon < options.levels) {
        err << "strondel: run: won " << levelsWon << " of " << options.levels << " levels in " << seconds << " s\n";
        return 1;
    }
    return 0;
}

}  // namespace app
