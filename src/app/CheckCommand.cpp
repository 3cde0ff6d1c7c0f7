#include "app/CheckCommand.h"

#include <exception>
#include <ostream>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/LogCapture.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/ContentLibrary.h"
#include "platform/loop/Engine.h"
#include "platform/scenes/SceneManager.h"
#include "platform/store/Prefs.h"

namespace app {
namespace {

// Errors the boot logs beyond this many are counted, not listed.
constexpr std::size_t kBootErrorsListed = 10;

// Boots the content as the headless run does and reports every error the boot logs against the
// boot scene's file.
void TrialBoot(platform::Engine& engine, platform::ContentLibrary& content, platform::ContentCheck& check, bool quiet) {
    std::string scenePath;
    if (!content.FindScene(CheckCommand::kBootScene, &scenePath)) {
        check.Report(content.DisplayName(std::string("scenes/") + CheckCommand::kBootScene + ".json"), "",
                     std::string("missing: strondel run boots the scene ") + CheckCommand::kBootScene);
        return;
    }
    const std::string file = content.DisplayName(scenePath + ".json");
    // The boot's log lines are the check's findings, not output of their own.
    const platform::LogLevel level = platform::Log::StderrLevel();
    if (quiet) platform::Log::SetStderrLevel(platform::LogLevel::Off);
    platform::LogCapture logs;
    try {
        if (!engine.scenes().LoadSceneAsync(CheckCommand::kBootScene, platform::LoadSceneMode::Single)) {
            check.Report(file, "", "the boot could not load it");
        } else {
            engine.Advance(CheckCommand::kBootSeconds);
        }
    } catch (const std::exception& e) {
        check.Report(file, "", std::string("booting it failed: ") + e.what());
    }
    platform::Log::SetStderrLevel(level);
    std::size_t errors = 0;
    for (const platform::LogLine& line : logs.Lines()) {
        if (line.level != platform::LogLevel::Error) continue;
        if (++errors <= kBootErrorsListed) check.Report(file, "", "booting it logs an error: " + line.text);
    }
    if (errors > kBootErrorsListed) {
        check.Report(file, "", "booting it logs " + std::to_string(errors - kBootErrorsListed) + " more errors");
    }
}

}  // namespace

int CheckCommand::Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err) {
    auto prefs = platform::Prefs::InMemory();
    platform::Prefs::SetCurrent(prefs.get());
    platform::ContentLibrary content(options.contentDir, options.contentShown);
    platform::ContentCheck check(&content);
    {
        // Building templates and scenes needs an engine; the trial boot runs its frames.
        platform::Engine engine(platform::EngineConfig{true, 1.0 / 60.0, options.seed});
        platform::ContentLibrary::SetCurrent(&content);
        content.Load(check);
        content.Verify(check);
        // Content with problems of its own cannot boot: those lines say why.
        if (check.ok()) TrialBoot(engine, content, check, !options.logLevelGiven);
        engine.Shutdown();
    }
    platform::ContentLibrary::SetCurrent(nullptr);
    platform::Prefs::SetCurrent(nullptr);

    for (const auto& problem : check.problems()) out << problem.Text() << '\n';
    if (!check.ok()) {
        err << "strondel check: " << check.problems().size()
            << (check.problems().size() == 1 ? " problem" : " problems") << " in " << options.contentDir << '\n';
        return 2;
    }
    out << "strondel check: " << content.assets().size() << " data assets, " << content.templates().size()
        << " templates, " << content.ScenePaths().size() << " scenes: no problems\n";
    return 0;
}

}  // namespace app
