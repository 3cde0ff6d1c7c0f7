/*
 * Turns the argument list into one checked Options value and builds the help texts. Parse takes an
 * optional command word first, then looks up each flag in the kFlags table, whose command masks
 * decide whether it is allowed, and passes numbers to the small parse helpers. Rules that tie a
 * flag to the command, or demand one that is absent, run after the loop, once everything has been
 * read. Input that breaks a rule leaves through Fail as a CommandLine::UsageError, so no
 * half-checked Options is returned. The help texts repeat flags, ranges and defaults by hand, so a
 * change in the parser needs the same change there.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/base/Log.h"

namespace app {
namespace {

// Which commands take a flag.
enum : unsigned { kCommon = 1u, kRun = 2u, kBench = 4u, kAll = kCommon | kRun | kBench };

// One row of the flag table. The commands field is a bit mask: a flag is accepted when it shares
// at least one bit with what CommandFlags returns for the command.
struct FlagRule {
    const char* name;
    bool takesValue;
    unsigned commands;
};

// A new flag needs a row here and a branch in Parse. With the row alone it would be accepted, its
// value consumed, and nothing stored.
const FlagRule kFlags[] = {
    {"--help", false, kAll},    {"--content", true, kAll},   {"--log-level", true, kAll}, {"--prefs", true, kRun},
    {"--seed", true, kRun},     {"--headless", false, kRun}, {"--autoplay", false, kRun}, {"--seconds", true, kRun},
    {"--speed", true, kRun},    {"--levels", true, kRun},    {"--script", true, kRun},    {"--out", true, kRun},
    {"--frames", true, kBench}, {"--counts", true, kBench},  {"--json", false, kBench},   {"--size", true, kRun},
    {"--rows", true, kBench},
};

// The flags a command takes: the general help and check only the common ones; screenshot takes
// the run flags.
unsigned CommandFlags(const std::string& command) {
    // These three share one mask, so --size and --out get through the table for run as well; the
    // checks after Parse's loop turn them down there.
    if (command == "run" || command == "play" || command == "screenshot") return kCommon | kRun;
    if (command == "bench") return kCommon | kBench;
    return kCommon;
}

// The largest enemy count a bench run takes.
constexpr long long kMaxBenchCount = 100000;

// Because it is marked noreturn, callers can go on after a failed test as if the value were good,
// with no return or else branch.
[[noreturn]] void Fail(const std::string& message) { throw CommandLine::UsageError("strondel: " + message); }

// A plain decimal number and nothing else: optional sign, digits with an optional fraction and
// exponent. strtod and strtoll alone would also take "0x10", " 2", "inf" and "nan".
bool IsDecimal(const std::string& text, bool whole) {
    // The index i walks the text once and each part moves it on. For "1.5e3" it passes "1", ".5"
    // and "e3", ends at 5, the text's length, and the result is true. With whole set, "1.5" stops
    // at index 1 and is refused.
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t count = digits();
    if (!whole && i < text.size() && text[i] == '.') {
        ++i;
        count += digits();
    }
    // The count adds the digits on both sides of the point, so "5." and ".5" pass while ".", "+"
    // and the empty text do not.
    if (count == 0) return false;
    if (!whole && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        // An exponent mark must be followed by digits, so "1e" and "1e+" are refused.
        if (digits() == 0) return false;
    }
    return i == text.size();
}

// Bounds are inclusive. The conversion runs first, but its result counts only if IsDecimal accepts
// the text too. The what text names the accepted form in the error.
double ParseNumber(const std::string& flag, const std::string& text, double lo, double hi, const char* what) {
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a value left by an
    // earlier call would make good input look bad.
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (!IsDecimal(text, false) || end != text.c_str() + text.size() || errno != 0 || !std::isfinite(v) || v < lo ||
        v > hi) {
        Fail("bad value for " + flag + ": '" + text + "' (" + what + ")");
    }
    return v;
}

// ParseNumber's lower bound lets 0 through, so zero, including "-0", needs the second test here.
double ParsePositive(const std::string& flag, const std::string& text, const char* what) {
    const double v = ParseNumber(flag, text, 0.0, std::numeric_limits<double>::max(), what);
    if (v <= 0.0) Fail("bad value for " + flag + ": '" + text + "' (" + what + ")");
    return v;
}

// Works as ParseNumber does, for whole numbers. Text such as "2.0" or "1e3" is refused even though
// its value is whole. A number too large for long long comes back clamped with errno set, so it
// fails on errno whatever the upper bound is.
long long ParseInteger(const std::string& flag, const std::string& text, long long lo, long long hi, const char* what) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (!IsDecimal(text, true) || end != text.c_str() + text.size() || errno != 0 || v < lo || v > hi) {
        Fail("bad value for " + flag + ": '" + text + "' (" + what + ")");
    }
    return v;
}

}  // namespace

// The first element is taken as the command, so the program's own name must not be in the list.
// Flags may come in any order after the command, since each is stored as it is met and the checks
// between them wait until the end.
CommandLine::Options CommandLine::Parse(const std::vector<std::string>& arguments) {
    Options options;
    std::size_t i = 0;
    // rfind with position 0 is a starts-with test. When the first argument is a flag the command
    // stays empty and only the common flags are accepted: "--seed 3 run" fails on --seed.
    if (i < arguments.size() && arguments[i].rfind("-", 0) != 0) {
        options.command = arguments[i++];
        // Clearing the command makes "help" equal to a bare --help, with the common flags allowed
        // after it.
        if (options.command == "help") {
            options.command.clear();
            options.help = true;
        } else if (options.command != "run" && options.command != "check" && options.command != "play" &&
                   options.command != "screenshot" && options.command != "bench") {
            Fail("unknown command '" + options.command + "' (see strondel --help)");
        }
    }
    std::vector<std::string> given;
    for (; i < arguments.size(); ++i) {
        std::string flag = arguments[i];
        std::string value;
        bool hasValue = false;
        // The text is split at its first '=', so "--prefs=a=b" gives the value "a=b". hasValue is
        // kept apart from the value because "--prefs=" does carry one, an empty one.
        if (const auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            hasValue = true;
        }
        // The short form is renamed before the lookup, so the table and the tests below know a
        // single spelling.
        if (flag == "-h") flag = "--help";
        const FlagRule* rule = nullptr;
        for (const FlagRule& f : kFlags) {
            if (flag == f.name) rule = &f;
        }
        const std::string where = options.command.empty() ? "" : " for '" + options.command + "'";
        const std::string see = options.command.empty() ? "strondel --help" : "strondel " + options.command + " --help";
        // The first bare word after bench is its scenario, and it may follow flags: in "bench
        // --frames 10 horde" the 10 has already been consumed as the value of --frames. A second
        // bare word falls through to the unexpected argument error.
        if (options.command == "bench" && options.benchScenario.empty() && flag.rfind("-", 0) != 0) {
            if (flag != "horde") Fail("unknown bench scenario '" + flag + "' (horde)");
            options.benchScenario = flag;
            continue;
        }
        // A flag that exists but belongs to another command is reported just like one that does
        // not exist. Bare words end up here too, since no rule matches them, and get their own
        // wording.
        if (!rule || (rule->commands & CommandFlags(options.command)) == 0) {
            if (flag.rfind("-", 0) != 0) Fail("unexpected argument '" + flag + "'" + where + " (see " + see + ")");
            Fail("unknown flag '" + flag + "'" + where + " (see " + see + ")");
        }
        if (!rule->takesValue && hasValue) Fail(flag + " takes no value");
        // A second value would silently replace the first: say which one is meant.
        if (flag != "--help") {
            // Names are compared after the split and without their values, so "--seed=1 --seed 2"
            // is refused as well. Help is exempt because repeating it changes nothing.
            if (std::find(given.begin(), given.end(), flag) != given.end()) Fail(flag + " is given twice");
            given.push_back(flag);
        }
        // The next argument is taken as the value whatever it looks like. That lets "--seed -1"
        // reach ParseInteger, which answers with the accepted range.
        if (rule->takesValue && !hasValue) {
            if (i + 1 >= arguments.size()) Fail(flag + " needs a value");
            value = arguments[++i];
            hasValue = true;
        }
        if (flag == "--help") {
            options.help = true;
        } else if (flag == "--content") {
            // An empty folder must be stopped here, because the end of Parse reads an empty
            // contentDir as not given and would quietly use the default.
            if (value.empty()) Fail("bad value for --content: '' (a folder)");
            options.contentDir = value;
            options.contentShown = value;
        } else if (flag == "--log-level") {
            platform::LogLevel level;
            // The parsed level serves only as a check; the text itself is stored. CheckCommand
            // reads logLevelGiven to decide whether the trial boot's log lines are kept off
            // stderr.
            if (!platform::Log::ParseLevel(value, level)) {
                Fail("bad value for --log-level: '" + value + "' (debug, info, warning, error or off)");
            }
            options.logLevel = value;
            options.logLevelGiven = true;
        } else if (flag == "--prefs") {
            if (value.empty()) Fail("bad value for --prefs: '' (a file path or :memory:)");
            options.prefsPath = value;
        } else if (flag == "--seed") {
            // The range is tested as long long before the cast, so no seed is cut down to 32 bits:
            // 4294967296 is an error and does not become 0.
            options.seed = static_cast<std::uint32_t>(ParseInteger(
                flag, value, 0, std::numeric_limits<std::uint32_t>::max(), "an integer from 0 to 4294967295"));
        } else if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--autoplay") {
            options.autoplay = true;
        } else if (flag == "--seconds") {
            // The separate mark lets a reader of Options tell a duration the user chose from the
            // default, even when the two are equal.
            options.seconds = ParsePositive(flag, value, "a positive number of seconds");
            options.secondsGiven = true;
        } else if (flag == "--speed") {
            options.speed = ParseNumber(flag, value, CommandLine::kMinSpeed, CommandLine::kMaxSpeed,
                                        "a factor of real time from 0.001 to 1000000");
        } else if (flag == "--levels") {
            options.levels = static_cast<int>(ParseInteger(flag, value, 1, 1000000, "a positive number of levels"));
        } else if (flag == "--script") {
            if (value.empty()) Fail("bad value for --script: '' (a scenario script file)");
            options.scriptPath = value;
        } else if (flag == "--out") {
            if (value.empty()) Fail("bad value for --out: '' (a PNG file path)");
            options.outPath = value;
        } else if (flag == "--size") {
            // WxH, each from 64 to 8192 pixels.
            const std::size_t x = value.find('x');
            // For "720x1280" the 'x' is at index 3, giving "720" and "1280". A missing side, as in
            // "720x", is an empty text that ParseInteger refuses, and so is "1280x2" when a second
            // 'x' follows the first.
            if (x == std::string::npos) Fail("bad value for --size: '" + value + "' (WIDTHxHEIGHT, e.g. 720x1280)");
            options.width = static_cast<int>(ParseInteger(flag, value.substr(0, x), kMinSize, kMaxSize,
                                                          "WIDTHxHEIGHT, each from 64 to 8192 pixels"));
            options.height = static_cast<int>(ParseInteger(flag, value.substr(x + 1), kMinSize, kMaxSize,
                                                           "WIDTHxHEIGHT, each from 64 to 8192 pixels"));
        } else if (flag == "--json") {
            options.benchJson = true;
        } else if (flag == "--frames") {
            options.benchFrames =
                static_cast<int>(ParseInteger(flag, value, 1, 1000000, "a positive number of frames"));
        } else if (flag == "--rows") {
            // The table's rows to run, by name: a profile of one row sees nothing of the others.
            options.benchRows.clear();
            // from marks where the next item starts. In "horde,+skills" the comma is at 5, so the
            // second item starts at 6 and, with no further comma, ends the loop. An empty item
            // matches no name and is refused; a repeated name is stored twice.
            std::size_t from = 0;
            for (;;) {
                const std::size_t comma = value.find(',', from);
                const std::string item =
                    value.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
                if (item != "horde" && item != "DetourCrowd" && item != "+skills" && item != "+weapons") {
                    Fail("bad value for --rows: '" + value +
                         "' (horde, DetourCrowd, +skills or +weapons, separated by commas)");
                }
                options.benchRows.push_back(item);
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
        } else if (flag == "--counts") {
            // Counts already in Options are dropped, so the given list replaces them and is not
            // added to them.
            options.benchCounts.clear();
            std::size_t from = 0;
            for (;;) {
                const std::size_t comma = value.find(',', from);
                const std::string item =
                    value.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
                // Catches "250,,1000" and a trailing comma. In "250," the last item starts at
                // index 4, the text's length, where substr is still valid and gives an empty
                // string. The message quotes the whole list, not just the empty item.
                if (item.empty()) Fail("bad value for --counts: '" + value + "' (enemy counts separated by commas)");
                options.benchCounts.push_back(static_cast<int>(
                    ParseInteger(flag, item, 1, kMaxBenchCount, "enemy counts from 1 to 100000, separated by commas")));
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
        }
    }
    // A width above 0 stands for "--size was given", since the smallest accepted size is above 0.
    // For check and bench the table has already refused the flag, so this test is what stops run.
    if (options.width > 0 && options.command != "screenshot" && options.command != "play") {
        Fail("--size is for 'screenshot' and 'play' only");
    }
    if (!options.outPath.empty() && options.command != "screenshot" && options.command != "play") {
        Fail("--out is for 'screenshot' and 'play' only");
    }
    // Asking for help lifts the demand for --out, so "screenshot --help" shows its text and not an
    // error. The bench scenario below is excused in the same way.
    if (options.command == "screenshot" && options.outPath.empty() && !options.help) {
        Fail("screenshot needs --out FILE.png (see strondel screenshot --help)");
    }
    if (options.command == "bench" && !options.help && options.benchScenario.empty()) {
        Fail("bench needs a scenario: horde (see strondel bench --help)");
    }
    // Filled in last, so the default applies only without --content. contentShown is not touched
    // here and keeps what Options gave it.
    if (options.contentDir.empty()) options.contentDir = DefaultContentDir();
    return options;
}

// STRONDEL_SOURCE_DIR has to be defined by the build. The path is fixed at compile time, so a
// binary moved elsewhere still looks in the same folder.
std::string CommandLine::DefaultContentDir() { return std::string(STRONDEL_SOURCE_DIR) + "/content"; }

// The literals before and after DefaultContentDir() are joined by the compiler, and its
// std::string is what makes the + operators valid. Two bare literals with a + between them would
// not compile.
std::string CommandLine::GeneralHelp() {
    return "Strondel: a 3D action game.\n"
           "\n"
           "usage: strondel <command> [flags]\n"
           "\n"
           "commands:\n"
           "  run     runs the game; --headless runs it without a window on a virtual clock\n"
           "  check   loads and validates every content file\n"
           "  play    the game in a window (headless with the autopilot when there is no display)\n"
           "  screenshot  runs the game for a while off-screen and writes the last frame as PNG\n"
           "  bench   runs a fixed scenario headless and prints milliseconds per frame\n"
           "\n"
           "common flags:\n"
           "  --content DIR      the content folder (default: " +
           DefaultContentDir() +
           ")\n"
           "  --log-level L      debug, info, warning, error or off (default: info)\n"
           "  --help, -h         this text; `strondel <command> --help` for a command\n"
           "\n"
           "Bad flags give a one-line error and exit code 2; so does bad content.\n";
}

// Names without a branch of their own, the empty one included, fall through to the text for run at
// the end.
std::string CommandLine::CommandHelp(const std::string& command) {
    if (command == "check") {
        return "usage: strondel check [--content DIR] [--log-level L]\n"
               "\n"
               "Loads every content file (data assets, resources, templates, scenes), builds each template\n"
               "and scene once out of sight, and runs the registered content validators. Prints one line per\n"
               "problem (file: JSON path: what is wrong) and exits 2 when there is any; otherwise prints a\n"
               "one-line summary and exits 0.\n"
               "\n"
               "  --content DIR      the content folder (default: " +
               DefaultContentDir() +
               ")\n"
               "  --log-level L      debug, info, warning, error or off\n";
    }
    // The frame and count defaults in this text are typed in, not read from Options, so they must
    // be changed together with the values they describe.
    if (command == "bench") {
        return "usage: strondel bench horde [--frames N] [--counts A,B,...] [--rows R,...] [--json] [--content DIR]\n"
               "                           [--log-level L]\n"
               "\n"
               "horde: boots the game headless on the virtual clock (in-memory preferences, seed 1) to the\n"
               "first level, stops its waves, spawns each count of enemies through the enemy pool on the mesh\n"
               "around the player, who stands still with its health set far above any frame's damage before\n"
               "every frame, lets them chase it for two seconds and then measures N frames: the whole frame,\n"
               "the physics steps, the navigation update and the behaviours (the rest), median and p95 in\n"
               "milliseconds of the thread's CPU time (wall time beside the frame), and heap allocations per\n"
               "frame. Each count runs again with the horde off (every agent on plain DetourCrowd) as the\n"
               "navigation reference. Prints one table on stdout, with the load average at the start and end.\n"
               "\n"
               "  --frames N         measured frames per run (default 600)\n"
               "  --counts A,B,...   enemy counts (default 250,1000,2000)\n"
               "  --rows R,...       only these rows: horde, DetourCrowd, +skills, +weapons (default all)\n"
               "  --json             one JSON object per line (per count and navigation) instead of the table\n"
               "  --content DIR      the content folder (default: " +
               DefaultContentDir() +
               ")\n"
               "  --log-level L      debug, info, warning, error or off\n";
    }
    // Shared by play, screenshot and run. It leaves out --out and --size because run refuses them;
    // the other two describe what they need in their own text. The --speed range is written here
    // and in Parse's error message, apart from kMinSpeed and kMaxSpeed.
    const std::string runFlags =
        "  --headless         no window: frames run on a virtual clock of 60 frames per second\n"
        "  --seconds N        how long to run, in seconds of virtual real time (default 60; with\n"
        "                     --levels, 300 per level; with --script, 1 after its last step)\n"
        "  --prefs PATH       the preferences store (default: $XDG_DATA_HOME/strondel/prefs.db);\n"
        "                     :memory: keeps nothing\n"
        "  --seed S           the random seed (default 1)\n"
        "  --content DIR      the content folder (default: " +
        DefaultContentDir() +
        ")\n"
        "  --log-level L      debug, info, warning, error or off\n"
        "  --autoplay         the autopilot plays: it fetches materials, builds the track and the turret\n"
        "                     stations, keeps away from enemies, and leaves each level by its panel's button\n"
        "  --speed X          at most X times real time, from 0.001 to 1000000 (default: as fast as\n"
        "                     the machine goes)\n"
        "  --levels N         play until N levels are won (by the autopilot or a script: only real wins\n"
        "                     count); exit 1 if --seconds runs out first\n"
        "  --script FILE      drive the run with a scenario script (a JSON list of steps, see README);\n"
        "                     a bad script gives one line naming the step and exit 2\n";
    if (command == "play") {
        return "usage: strondel play [flags]\n"
               "\n"
               "The game in a window (1280 x 720, resizable; F11 fullscreen, F1 the developer overlay; vsync on),\n"
               "on the real clock: drag with the mouse or a finger to walk. Runs until the window is closed,\n"
               "or for --seconds N of real time when given; --out FILE.png writes the last frame on closing.\n"
               "With no display (neither DISPLAY nor WAYLAND_DISPLAY set) it says so\n"
               "on stderr and runs headless as `strondel run --headless --autoplay`, 120 seconds unless\n"
               "--seconds is given.\n"
               "\n" +
               runFlags;
    }
    if (command == "screenshot") {
        // The picture flags come before the shared block, and their last literal ends in a line
        // break so that the block starts on a line of its own.
        return "usage: strondel screenshot --out FILE.png [--seconds N] [--script FILE] [run flags]\n"
               "\n"
               "Boots the game as `run --headless` does, runs N seconds of game time on the virtual clock\n"
               "(default 60; with --script, 1 after its last step), draws the last frames (1280 x 720 or --size)\n"
               "off-screen (SDL's offscreen driver and Mesa's software GL when there is no display) and writes\n"
               "the last one as PNG. Prints a JSON line with the frame figures (ms of simulation and of\n"
               "drawing per frame). Exit 1 when no GL context can be had or the file cannot be written.\n"
               "\n"
               "  --out FILE.png     the picture to write\n"
               "  --size WxH         the picture's size in pixels (default 1280x720), e.g. 720x1280\n" +
               runFlags;
    }
    return "usage: strondel run --headless [--seconds N] [--prefs PATH] [--seed S] [--content DIR]\n"
           "                    [--log-level L] [--autoplay] [--speed X] [--levels N] [--script FILE]\n"
           "\n"
           "Opens the preferences, loads and checks the content, boots from the scene EmptyScene as a\n"
           "player's copy does and runs frames until N seconds have passed (or N levels are won), printing\n"
           "a progress line on stderr for each level event, then prints a JSON summary on stdout (the run's\n"
           "figures and the game's state) and exits 0. A content problem at start-up gives a one-line error\n"
           "and exit 2; a store that cannot be opened, exit 1.\n"
           "Without --headless, run says so and runs headless all the same: the window is strondel play.\n"
           "\n" +
           runFlags;
}

}  // namespace app
