#include "app/GameSession.h"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "app/CheckCommand.h"
#include "platform/base/LogCapture.h"
#include "platform/base/PlatformError.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/ContentLibrary.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/ServiceEventFile.h"
#include "platform/store/Prefs.h"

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

GameSession::GameSession(const CommandLine::Options& options, bool virtualClock)
    : options_(options), virtualClock_(virtualClock) {}

GameSession::~GameSession() { End(); }

int GameSession::Boot(std::ostream& err) {
    // A bad script is refused before anything runs or is stored.
    if (!options_.scriptPath.empty()) {
        try {
            script_ = ScenarioScript::Load(options_.scriptPath);
        } catch (const ScenarioScript::Error& e) {
            err << "strondel: " << e.what() << '\n';
            return 2;
        }
    }
    seconds_ = options_.seconds;
    if (!options_.secondsGiven && options_.levels > 0) seconds_ = kSecondsPerLevel * options_.levels;
    if (!options_.secondsGiven && script_) {
        seconds_ = (script_->steps().empty() ? 0.0 : script_->steps().back().at) + kSecondsAfterScript;
    }

    // Content that cannot be there is refused before the store is created or touched.
    if (std::error_code ec; !std::filesystem::is_directory(options_.contentDir, ec)) {
        err << "strondel: content error: " << options_.contentDir << ": not a folder\n";
        return 2;
    }

    // Counts from the start: opening the store may already warn (a damaged one is moved aside).
    logs_ = std::make_unique<platform::LogCapture>(kLogTail);
    prefsPath_ = options_.prefsPath.empty() ? platform::Prefs::DefaultPath() : options_.prefsPath;
    const std::string& prefsPath = prefsPath_;
    try {
        prefs_ = platform::Prefs::Open(prefsPath);
    } catch (const platform::PlatformError& e) {
        err << "strondel: " << e.what() << '\n';  // the message names the store
        return 1;
    }
    platform::Prefs::SetCurrent(prefs_.get());

    content_ = std::make_unique<platform::ContentLibrary>(options_.contentDir, options_.contentShown);
    engine_ = std::make_unique<platform::Engine>(platform::EngineConfig{virtualClock_, 1.0 / 60.0, options_.seed});
    // The local analytics and social-SDK backends write beside the store (nothing for ":memory:").
    platform::ServiceEventFile::SetPath(platform::ServiceEventFile::BesidePrefs(prefsPath));
    platform::ContentLibrary::SetCurrent(content_.get());
    platform::ContentCheck check(content_.get());
    content_->Load(check);
    content_->Verify(check);
    if (!check.ok()) {
        err << "strondel: content error: " << check.problems().front().Text();
        if (check.problems().size() > 1) {
            err << " (and " << check.problems().size() - 1 << " more; see strondel check)";
        }
        err << '\n';
        return 2;
    }
    if (!engine_->scenes().LoadSceneAsync(kBootScene, platform::LoadSceneMode::Single)) {
        err << "strondel: the content has no scene " << kBootScene << '\n';
        return 2;
    }
    return 0;
}

void GameSession::RunFrame(const ScenarioScript::Host& host) {
    // Steps follow the run's own clock, which goes on while the game stands still (a level-up
    // pauses game time until a button is pressed, and a script must be able to press it).
    if (script_) script_->RunDue(platform::Time::RealTimePrecise(), host);
    engine_->RunFrame();
}

void GameSession::End() {
    if (ended_) return;
    ended_ = true;
    if (engine_) {
        engine_->Shutdown();
        engine_.reset();
    }
    if (content_) platform::ContentLibrary::SetCurrent(nullptr);
    if (prefs_) {
        platform::Prefs::SetCurrent(nullptr);
        // The last save may wait for another program's lock longer than a frame would.
        savedAtQuit_ = prefs_->FlushBeforeQuit() == platform::Prefs::QuitSave::Saved;
    }
}

}  // namespace app
