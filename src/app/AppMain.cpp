/*
 * Turns an argument list into one command's run and an exit code. Parsing comes first, then help,
 * then the log level and last the dispatch, so bad usage or a help request starts no command. The
 * exit code of a command is passed on as it is; a std::exception that leaves one becomes a message
 * on err and code 1.
 */
#include "app/AppMain.h"

#include <exception>
#include <ostream>

#include "app/BenchCommand.h"
#include "app/CheckCommand.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/PlayCommand.h"
#include "app/ScreenshotCommand.h"
#include "platform/base/Log.h"

namespace app {

int AppMain::Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    CommandLine::Options options;
    try {
        options = CommandLine::Parse(arguments);
    } catch (const CommandLine::UsageError& e) {
        err << e.what() << '\n';
        return 2;
    }
    // Tested before the missing command, so help asked for without a command prints the general
    // text and returns 0, not 2.
    if (options.help) {
        out << (options.command.empty() ? CommandLine::GeneralHelp() : CommandLine::CommandHelp(options.command));
        return 0;
    }
    if (options.command.empty()) {
        err << "strondel: a command is needed (see strondel --help)\n";
        return 2;
    }
    if (options.logLevelGiven) {
        platform::LogLevel level;
        platform::Log::ParseLevel(options.logLevel, level);
        platform::Log::SetStderrLevel(level);
    }
    try {
        if (options.command == "check") return CheckCommand::Run(options, out, err);
        if (options.command == "screenshot") return ScreenshotCommand::Run(options, out, err);
        // The display is asked about only for a play that is not headless; a play that fails this
        // test falls through to the headless runner below.
        if (options.command == "play" && !options.headless && PlayCommand::DisplayPresent()) {
            return PlayCommand::Run(options, out, err);
        }
        if (options.command == "bench") return BenchCommand::Run(options, out, err);
        if (options.command == "play") {
            err << "strondel: play: no display; running headless with --autoplay instead\n";
            if (!options.outPath.empty()) {
                err << "strondel: play: with no display no frame is drawn, so " << options.outPath
                    << " is not written (strondel screenshot --out draws off-screen)\n";
            }
            options.headless = true;
            options.autoplay = true;
            // Bounds the unattended run, but a length given by the user wins.
            if (!options.secondsGiven) options.seconds = 120.0;
        } else if (!options.headless) {
            err << "strondel: run: running headless (the window is strondel play)\n";
        }
        return HeadlessRunner::Run(options, out, err);
    } catch (const std::exception& e) {
        err << "strondel: " << options.command << " failed: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace app
