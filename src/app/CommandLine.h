#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

// The parsed command line: `strondel <command> [flags]`. Flags take their value as the next
// argument or after '=' (--seconds 5, --seconds=5).
class CommandLine {
public:
    // A flag or command that cannot be used; the message is one line naming it.
    class UsageError : public std::runtime_error {
    public:
        explicit UsageError(const std::string& message) : std::runtime_error(message) {}
    };

    struct Options {
        std::string command;  // "run", "check", "play", "screenshot", "bench"; empty for the general help
        bool help = false;
        std::string contentDir;
        // The folder as --content gave it, for naming its files in messages; empty for the default.
        std::string contentShown;
        std::string prefsPath;
        bool logLevelGiven = false;
        std::string logLevel;
        std::uint32_t seed = 1;
        bool headless = false;
        bool autoplay = false;
        double seconds = 60.0;
        bool secondsGiven = false;
        double speed = 0.0;  // 0: as fast as the machine goes; else from kMinSpeed to kMaxSpeed
        int levels = 0;      // 0: no limit
        std::string scriptPath;
        std::string outPath;  // screenshot: the PNG to write
        // screenshot and play: the window's size; 0 for the command's default.
        int width = 0;
        int height = 0;
        // bench: the scenario, the measured frames per run and the enemy counts.
        std::string benchScenario;
        int benchFrames = 600;
        std::vector<int> benchCounts{250, 1000, 2000};
        bool benchJson = false;              // one JSON object per line instead of the table
        std::vector<std::string> benchRows;  // empty: every row
    };

    // The range of --speed: slower would make a frame's wait overflow the clock, faster means nothing.
    static constexpr double kMinSpeed = 0.001;
    static constexpr double kMaxSpeed = 1000000.0;
    // The range of each side of --size.
    static constexpr long long kMinSize = 64;
    static constexpr long long kMaxSize = 8192;

    // Throws UsageError.
    static Options Parse(const std::vector<std::string>& arguments);

    static std::string GeneralHelp();
    // The help of one command ("run", "check", "play", "screenshot", "bench").
    static std::string CommandHelp(const std::string& command);
    // The content folder used when --content is not given.
    static std::string DefaultContentDir();
};

}  // namespace app
