/*
 * Plays the game without a window: boots a session on the virtual clock, then runs frames until
 * the time is up, the engine asks to quit or the level progress is done. Script dumps and the
 * closing JSON summary go to `out`, one object per line, and messages for people go to `err`.
 * Results are gathered from the live engine first, then the session is ended, and the save result
 * and log counts are read last.
 */
#include "app/HeadlessRunner.h"

#include <chrono>
#include <cstdio>
#include <ostream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/LevelProgress.h"
#include "app/ScenarioScript.h"
#include "app/SoundReport.h"
#include "app/StateDump.h"

#include "platform/base/Log.h"
#include "platform/base/LogCapture.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/scenes/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/UiButtons.h"

namespace app {

int HeadlessRunner::Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err) {
    GameSession session(options, true);
    if (const int code = session.Boot(err); code != 0) return code;
    const double seconds = session.seconds();
    platform::Engine& engine = session.engine();

    LevelProgress progress(err, options.levels, options.autoplay);
    SoundReport sound;
    ScenarioScript::Host host;
    host.pressButton = [](const std::string& name) { return platform::UiButtons::PressByName(name); };
    int dumps = 0;
    host.dump = [&] { out << StateDump::Json("dump " + std::to_string(++dumps)) << '\n'; };
    const auto wallStart = std::chrono::steady_clock::now();
    const std::uint64_t firstFrame = platform::Time::FrameCount();
    // The small margin counts a clock within a nanosecond of the limit as there, so rounding in
    // the sum of 1/60 s steps does not add a frame.
    while (platform::Time::RealTimePrecise() + 1e-9 < seconds && !engine.QuitRequested() && !progress.Done()) {
        progress.Update();
        sound.Update();
        session.RunFrame(host);
        // At speed 2 the frame that reaches 10 s is held until 5 s of wall time have passed; a
        // frame already late is not held.
        if (options.speed > 0.0) {
            // Paced: never ahead of `speed` times the wall clock. The range of --speed keeps the due
            // time inside the clock's range until the run has lasted centuries.
            const auto due =
                wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(platform::Time::RealTimePrecise() / options.speed));
            std::this_thread::sleep_until(due);
        }
    }
    const std::size_t frames = platform::Time::FrameCount() - firstFrame;
    const int levelsWon = progress.levelsWon();
    {
        char line[160];
        std::snprintf(line, sizeof line, "strondel: run ended after %.1f s: %d %s won, %d lost, %d enemies killed\n",
                      platform::Time::GameTimePrecise(), levelsWon, levelsWon == 1 ? "level" : "levels",
                      progress.levelsLost(), progress.kills());
        err << line;
    }
    // End destroys the engine, so the state, the sound report and the scene names are taken before
    // it; `engine` must not be used afterwards.
    const std::string endState = StateDump::Json("end");
    const std::string audio = sound.Json();
    const std::size_t scenesLoaded = engine.scenes().completedLoadCount();
    std::vector<std::string> scenesAtEnd;
    for (int i = 0; i < engine.scenes().sceneCount(); ++i) scenesAtEnd.push_back(engine.scenes().GetSceneAt(i)->name());
    session.End();

    nlohmann::ordered_json summary = nlohmann::ordered_json::parse(endState);
    summary.erase("dump");
    summary["seconds"] = seconds;
    summary["frames"] = frames;
    summary["seed"] = options.seed;
    summary["autoplay"] = options.autoplay;
    summary["scenesLoaded"] = scenesLoaded;
    summary["scenes"] = scenesAtEnd;
    // Counted after End, so warnings and errors from the shutdown and the last save are included.
    summary["warnings"] = session.logs().CountLevel(platform::LogLevel::Warning);
    summary["errors"] = session.logs().CountLevel(platform::LogLevel::Error);
    summary["levelsWon"] = levelsWon;
    summary["levelsLost"] = progress.levelsLost();
    summary["kills"] = progress.kills();
    summary["audio"] = nlohmann::ordered_json::parse(audio);
    // Indent -1 keeps the summary on one line, and `replace` turns invalid UTF-8 into U+FFFD where
    // the default would throw.
    out << summary.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    if (!session.savedAtQuit()) {
        err << "strondel: run: the progress could not be saved to " << session.prefsPath()
            << " at quit (see the error above)\n";
        return 1;
    }
    // Without a level limit the number of wins does not affect the exit code.
    if (options.levels > 0 && levelsWon < options.levels) {
        err << "strondel: run: won " << levelsWon << " of " << options.levels << " levels in " << seconds << " s\n";
        return 1;
    }
    return 0;
}

}  // namespace app
