#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/ScenarioScript.h"

namespace platform {
class ContentLibrary;
class Engine;
class LogCapture;
class Prefs;
}  // namespace platform

namespace app {

// The game as every command boots it: the scenario script (refused before anything runs), the
// preference store, the checked content, the engine and the boot scene. Headless runs, the window
// and screenshots share it; each drives the frames its own way. Ending the session shuts the
// engine down and makes the last save.
class GameSession {
public:
    // `virtualClock`: frames advance exactly 1/60 s (headless runs, screenshots); otherwise the
    // wall clock drives them (the window).
    GameSession(const CommandLine::Options& options, bool virtualClock);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // 0 when the game is booting; otherwise the exit code, with one line on `err`.
    int Boot(std::ostream& err);

    platform::Engine& engine() { return *engine_; }
    platform::LogCapture& logs() { return *logs_; }
    const std::optional<ScenarioScript>& script() const { return script_; }
    // How long the run lasts in seconds, from --seconds, --levels or the script.
    double seconds() const { return seconds_; }

    // Runs the script's due steps, then one frame.
    void RunFrame(const ScenarioScript::Host& host);

    // Shuts the engine down and makes the last save (a failure is logged); the destructor does it
    // when not called.
    void End();
    // After End: whether the last save reached the store (when not, the changes are kept beside it
    // or, failing that, lost; an error said which).
    bool savedAtQuit() const { return savedAtQuit_; }
    const std::string& prefsPath() const { return prefsPath_; }

private:
    CommandLine::Options options_;
    bool virtualClock_;
    double seconds_ = 0.0;
    std::optional<ScenarioScript> script_;
    std::unique_ptr<platform::LogCapture> logs_;
    std::unique_ptr<platform::Prefs> prefs_;
    std::unique_ptr<platform::ContentLibrary> content_;
    std::unique_ptr<platform::Engine> engine_;
    bool ended_ = false;
    bool savedAtQuit_ = true;
    std::string prefsPath_;
};

}  // namespace app
