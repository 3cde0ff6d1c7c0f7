/*
 * Runs the strondel binary with one argument string at a time and checks the three things a caller
 * sees: exit code, stdout and stderr. Results belong on stdout, while a refusal leaves a single
 * line on stderr. The refusals tested here exit with 2 for bad flags or content and with 1 for a
 * store or picture path that cannot be used. Tests that spoil content do so in a ContentCopy; the
 * others need just a scratch folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/StrondelProcess.h"
#include "support/TempContent.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Lines;
using testsupport::Outcome;
using testsupport::ReadFile;
using testsupport::Strondel;

// A copy of the shipped content in a temporary folder named "content".
class ContentCopy {
public:
    // Clears the folder first, because fs::copy fails on files that already exist. Edits through
    // Write come after this, so they land on top of the full shipped content.
    ContentCopy() {
        fs::remove_all(temp_.root());
        fs::copy(fs::path(STRONDEL_SOURCE_DIR) / "content", temp_.root(), fs::copy_options::recursive);
    }
    void Write(const std::string& relative, const std::string& text) { temp_.Write(relative, text); }
    std::string root() const { return temp_.root(); }
    fs::path scratch() const { return temp_.base(); }

private:
    testsupport::TempContent temp_;
};

// The second field name is misspelled on purpose, and the expected problem line quotes it letter
// for letter. The first field is known, so it must not add a line of its own.
const char* const kUnknownField =
    R"({"type": "EditorGameSettings", "fields": {"controllerType": "None", "failPanelAppearTme": 1}})";
// Well-formed JSON with a known type; its one fault is naming a template that does not exist.
const char* const kDanglingReference =
    R"({"type": "AssetManager", "fields": {"prefabData": [{"key": "CurrencyUI", "value": {"template": "Missing"}}]}})";
// Breaks off in the middle of an object, so the parser reaches the end of the text too early.
const char* const kMalformed = R"({"objects": [ {"name": "MainManager", )";

}  // namespace

TEST(CommandLine, CheckPassesOnTheShippedContent) {
    testsupport::TempContent scratch;
    const Outcome o = Strondel("check", scratch.base());
    EXPECT_EQ(o.exitCode, 0) << o.out << o.err;
    const auto lines = Lines(o.out);
    ASSERT_EQ(lines.size(), 1u) << o.out;
    EXPECT_EQ(lines[0].rfind("strondel check: ", 0), 0u);
    EXPECT_NE(lines[0].find("no problems"), std::string::npos);
}

// Lines are compared by position, so their order is part of the test. In the last case the edits
// go resources, assets, scenes, but the lines are expected sorted by path: assets, resources,
// scenes. The broken manager scene must give just its own line, with no further line for the boot
// it prevents.
TEST(CommandLine, CheckPrintsOneLinePerProblemAndExitsTwo) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> edits;
        std::vector<std::string> lineStarts;
    };
    const std::vector<Case> cases = {
        {"unknown field",
         {{"resources/Managers/EditorGameSettings.json", kUnknownField}},
         {"content/resources/Managers/EditorGameSettings.json: $.fields.failPanelAppearTme: unknown field"}},
        {"dangling reference",
         {{"assets/BrokenTable.json", kDanglingReference}},
         {"content/assets/BrokenTable.json: $.fields.prefabData[0].value: dangling reference: no template 'Missing'"}},
        {"malformed JSON",
         {{"scenes/ManagerScene.json", kMalformed}},
         {"content/scenes/ManagerScene.json: malformed JSON"}},
        {"all three at once",
         {{"resources/Managers/EditorGameSettings.json", kUnknownField},
          {"assets/BrokenTable.json", kDanglingReference},
          {"scenes/ManagerScene.json", kMalformed}},
         {"content/assets/BrokenTable.json: $.fields.prefabData[0].value: dangling reference",
          "content/resources/Managers/EditorGameSettings.json: $.fields.failPanelAppearTme: unknown field",
          "content/scenes/ManagerScene.json: malformed JSON"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContentCopy copy;
        for (const auto& [file, text] : c.edits) copy.Write(file, text);
        const Outcome o = Strondel("check --content " + copy.root(), copy.scratch());
        EXPECT_EQ(o.exitCode, 2);
        const auto lines = Lines(o.out);
        // Must be an ASSERT: the loop below uses the index of a printed line to read lineStarts,
        // which would run past its end if there were more lines than expected.
        ASSERT_EQ(lines.size(), c.lineStarts.size()) << o.out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The folder is named as it was given: here its absolute path in place of "content".
            const std::string start = copy.root() + c.lineStarts[i].substr(std::string("content").size());
            EXPECT_EQ(lines[i].rfind(start, 0), 0u) << lines[i];
        }
        EXPECT_EQ(Lines(o.err).size(), 1u) << "a one-line count on stderr: " << o.err;
    }
}

// A run of 5 seconds is expected to report 300 frames, which is 60 frames per simulated second.
// The summary stays on stdout even with logging off, and nothing else may be printed there.
TEST(CommandLine, HeadlessRunBootsTheManagerSceneAndPrintsASummary) {
    testsupport::TempContent scratch;
    const Outcome o = Strondel("run --headless --seconds 5 --prefs :memory: --log-level off", scratch.base());
    EXPECT_EQ(o.exitCode, 0) << o.err;
    const auto lines = Lines(o.out);
    ASSERT_EQ(lines.size(), 1u) << o.out;
    EXPECT_EQ(lines[0].front(), '{');
    EXPECT_NE(lines[0].find("\"seconds\":5.0"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"frames\":300"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"ManagerScene\""), std::string::npos) << lines[0];
}

// One malformed scene must stop the run before it prints a summary, so stdout has to stay empty.
TEST(CommandLine, ContentProblemsAtStartUpGiveOneLineAndExitTwo) {
    ContentCopy copy;
    copy.Write("scenes/ManagerScene.json", kMalformed);
    // A file is named from the folder as it was given (a trailing slash dropped).
    const std::vector<std::pair<std::string, std::string>> cases = {
        {copy.root(), copy.root()},
        {copy.root() + "/", copy.root()},
        {copy.root() + "//", copy.root()},
    };
    for (const auto& [given, shown] : cases) {
        SCOPED_TRACE(given);
        const Outcome o = Strondel("run --headless --seconds 1 --prefs :memory: --content " + given, copy.scratch());
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_TRUE(o.out.empty());
        const auto lines = Lines(o.err);
        ASSERT_EQ(lines.size(), 1u) << o.err;
        // The prefix is built from `shown`, so "content//" as input must still give a path with a
        // single slash before "scenes".
        EXPECT_EQ(lines[0].rfind("strondel: content error: " + shown + "/scenes/ManagerScene.json: malformed JSON", 0),
                  0u)
            << lines[0];
    }
}

TEST(CommandLine, BadFlagsExitTwoWithOneLineNamingTheFlag) {
    // Some values here would get through a plain strtod or strtol call: leading blanks,
    // hexadecimal numbers and "nan". The parser has to be stricter than those functions. The
    // speeds 0.0009 and 2000000 lie just outside and clearly outside the range from 0.001 to
    // 1000000 that the help text gives, so a change of the range must be made in both tests.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--bogus", "'--bogus'"},
        {"run --headless --frobnicate", "'--frobnicate'"},
        {"run --headless --seconds abc", "--seconds: 'abc'"},
        {"run --headless --seconds -3", "--seconds: '-3'"},
        {"run --headless --seconds", "--seconds needs a value"},
        {"run --headless --seed banana", "--seed: 'banana'"},
        {"run --headless --speed=0", "--speed: '0'"},
        {"run --headless --seconds 1 --speed 1e-12", "--speed: '1e-12'"},
        {"run --headless --seconds 1 --speed 0.0009", "--speed: '0.0009'"},
        {"run --headless --seconds 1 --speed 2000000", "--speed: '2000000'"},
        {"run --headless --seconds 1 --speed 1e300", "--speed: '1e300'"},
        {"run --headless --levels 0", "--levels: '0'"},
        {"run --headless --log-level loud", "--log-level: 'loud'"},
        {"check --prefs x.db", "'--prefs' for 'check'"},
        {"check --headless=yes", "'--headless' for 'check'"},
        {"fly", "unknown command 'fly'"},
        {"bench", "bench needs a scenario"},
        {"bench stampede", "unknown bench scenario 'stampede'"},
        {"bench horde --frames 0", "--frames: '0'"},
        {"bench horde --counts 250,,10", "--counts: '250,,10'"},
        {"bench horde --counts 0", "--counts: '0'"},
        {"bench horde --rows horde,fast", "--rows: 'horde,fast'"},
        {"bench horde --rows ''", "--rows: ''"},
        {"bench horde --seconds 5", "'--seconds' for 'bench'"},
        {"run --headless --frames 5", "'--frames' for 'run'"},
        {"", "a command is needed"},
        {"run --headless --seconds 0x10", "--seconds: '0x10'"},
        {"run --headless --seconds ' 2'", "--seconds: ' 2'"},
        {"run --headless --seconds 2 --levels ' 3'", "--levels: ' 3'"},
        {"run --headless --seed 0x1f", "--seed: '0x1f'"},
        {"run --headless --speed nan", "--speed: 'nan'"},
        {"run --headless --seconds 2 --seconds 3", "--seconds is given twice"},
        {"run --headless --headless --seconds 1", "--headless is given twice"},
        {"run --headless --prefs a.db --prefs=b.db", "--prefs is given twice"},
    };
    testsupport::TempContent scratch;
    for (const auto& [arguments, fragment] : cases) {
        SCOPED_TRACE(arguments);
        const Outcome o = Strondel(arguments, scratch.base());
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_TRUE(o.out.empty()) << o.out;
        const auto lines = Lines(o.err);
        // Exactly one line also means that the usage text is not printed along with the error.
        ASSERT_EQ(lines.size(), 1u) << o.err;
        EXPECT_NE(lines[0].find(fragment), std::string::npos) << lines[0];
    }
}

// Asking for help is a success, so the text goes to stdout and stderr stays empty. The flag has to
// work alone and after a command, in its long and its short form.
TEST(CommandLine, HelpListsTheCommandsAndExitsZero) {
    testsupport::TempContent scratch;
    for (const char* arguments : {"--help", "run --help", "check -h", "play --help", "bench --help"}) {
        SCOPED_TRACE(arguments);
        const Outcome o = Strondel(arguments, scratch.base());
        EXPECT_EQ(o.exitCode, 0);
        EXPECT_NE(o.out.find("usage: strondel"), std::string::npos) << o.out;
        EXPECT_TRUE(o.err.empty());
    }
}

TEST(CommandLine, RunHelpGivesTheRangeOfSpeed) {
    testsupport::TempContent scratch;
    const Outcome o = Strondel("run --help", scratch.base());
    EXPECT_EQ(o.exitCode, 0);
    // The match includes the run of blanks between flag and description, so realigning the help
    // columns breaks this test as well as changing the numbers does.
    EXPECT_NE(o.out.find("--speed X          at most X times real time, from 0.001 to 1000000"), std::string::npos)
        << o.out;
}

namespace {

// The number after "name": in a one-line JSON summary, or -1.
long long SummaryNumber(const std::string& summary, const std::string& name) {
    // The opening quote and the colon are part of the search, so a longer name that merely
    // contains this one does not match. A blank after the colon is fine, but one before it is not.
    const std::string field = "\"" + name + "\":";
    const auto at = summary.find(field);
    // A count cannot be negative, so -1 is free to mean that the field is absent.
    if (at == std::string::npos) return -1;
    // atoll stops at the first character that is not part of the number, so the comma or brace
    // after the value needs no cutting off.
    return std::atoll(summary.c_str() + at + field.size());
}

}  // namespace

// The summary's counts start before the store is opened: a store moved aside counts as a warning.
TEST(CommandLine, TheSummaryCountsAWarningOfOpeningTheStore) {
    // Two runs differ only in their store, so any warnings the content itself causes cancel out:
    // if the fresh store gives 2, the damaged one must give 3. Both use --log-level off, which
    // shows that lines are counted even when they are not printed.
    testsupport::TempContent scratch;
    const fs::path damaged = fs::path(scratch.base()) / "damaged.db";
    { std::ofstream(damaged, std::ios::binary) << "this is not a database\n"; }
    const Outcome fresh = Strondel(
        "run --headless --seconds 1 --log-level off --prefs " + (fs::path(scratch.base()) / "fresh.db").string(),
        scratch.base());
    const Outcome moved =
        Strondel("run --headless --seconds 1 --log-level off --prefs " + damaged.string(), scratch.base());
    ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
    ASSERT_EQ(moved.exitCode, 0) << moved.err;
    EXPECT_TRUE(fs::exists(damaged.string() + ".corrupt-1"));
    const long long freshWarnings = SummaryNumber(fresh.out, "warnings");
    // Rules out the -1 of a missing field before the value serves as the baseline.
    ASSERT_GE(freshWarnings, 0) << fresh.out;
    EXPECT_EQ(SummaryNumber(moved.out, "warnings"), freshWarnings + 1) << moved.out;
    // Moving a damaged store aside is a warning and must not raise the error count.
    EXPECT_EQ(SummaryNumber(moved.out, "errors"), SummaryNumber(fresh.out, "errors")) << moved.out;
}

// A --prefs path that cannot be a store ends the run at start-up with exit 1 and one line; nothing is
// renamed and nothing is left beside a device.
TEST(CommandLine, APrefsPathThatCannotBeAStoreExitsOneAndTouchesNothing) {
    testsupport::TempContent scratch;
    // A folder with one file of its own, so that the checks after the loop can tell whether a
    // refused run renamed it, emptied it or added to it.
    const fs::path folder = fs::path(scratch.base()) / "saves";
    fs::create_directories(folder);
    { std::ofstream(folder / "notes.txt") << "the player's own file"; }
    // Four kinds of path that cannot hold a store: a folder, two devices, and a name of 100,000
    // characters, far beyond what file systems accept for one name.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {folder.string(), "is a folder"},
        {"/dev/null", "not a regular file"},
        {"/dev/full", "not a regular file"},
        {(fs::path(scratch.base()) / std::string(100000, 'x')).string(), "too long"},
    };
    for (const auto& [path, fragment] : cases) {
        // Cut to 80 characters so that the very long path does not flood the test output.
        SCOPED_TRACE(path.substr(0, 80));
        const auto started = std::chrono::steady_clock::now();
        const Outcome o = Strondel("run --headless --seconds 1 --prefs " + path, scratch.base());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_TRUE(o.out.empty()) << o.out.substr(0, 300);
        const auto lines = Lines(o.err);
        ASSERT_EQ(lines.size(), 1u) << o.err.substr(0, 300);
        EXPECT_NE(lines[0].find(fragment), std::string::npos) << lines[0].substr(0, 300);
        // The message has to shorten the path it names: quoting all 100,000 characters would break
        // this limit.
        EXPECT_LT(lines[0].size(), 1000u);
        EXPECT_LT(seconds, 20.0) << "refused at once, not after trying names";
        // The first three suffixes are those SQLite gives its side files, and the last is the name
        // a damaged store is moved to. None may appear next to the refused path.
        for (const char* suffix : {"-journal", "-wal", "-shm", ".corrupt-1"}) {
            struct stat st;
            // lstat does not follow links, so even a dangling link left behind would be noticed.
            // For the overlong path the call fails because of the length, which passes as well.
            EXPECT_NE(::lstat((path + suffix).c_str(), &st), 0) << suffix;
        }
    }
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(ReadFile(folder / "notes.txt"), "the player's own file");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// What cannot work is said before anything runs or is stored: a content folder that is not there,
// a picture that cannot be written; and a picture that will not be drawn is said to be missing.
TEST(CommandLine, OutputsAndContentThatCannotWorkAreRefusedBeforeTheRun) {
    testsupport::TempContent scratch;
    const fs::path base = scratch.base();
    // All three cases share this store path, and its absence is checked after each one, so a case
    // that creates it is caught at once.
    const std::string prefs = (base / "prefs.db").string();
    struct Case {
        std::string arguments;
        int exitCode;
        std::string fragment;
    };
    // The first picture path is an existing folder, the second lies in folders that do not exist.
    // Bad content exits with 2, an unusable output path with 1.
    const std::vector<Case> cases = {
        {"run --headless --seconds 1 --content " + (base / "missing").string(), 2, "not a folder"},
        {"screenshot --seconds 30 --out " + base.string(), 1, "cannot write"},
        {"screenshot --seconds 30 --out " + (base / "no" / "such" / "shot.png").string(), 1, "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto started = std::chrono::steady_clock::now();
        const Outcome o = Strondel(c.arguments + " --prefs " + prefs, base);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
        const auto lines = Lines(o.err);
        ASSERT_EQ(lines.size(), 1u) << o.err;
        EXPECT_NE(lines[0].find(c.fragment), std::string::npos) << lines[0];
        EXPECT_FALSE(fs::exists(prefs)) << "nothing stored";
        EXPECT_LT(seconds, 20.0) << "refused before the run";
    }

    // The value is copied into a string because the pointer from getenv may not outlive the
    // unsetenv below. An unset and an empty DISPLAY both end up as an empty string.
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    ::unsetenv("DISPLAY");
    // The child process inherits this environment, so DISPLAY has to be gone before the launch. It
    // is put back right after it, since later tests share this process.
    const Outcome play = Strondel("play --seconds 0.2 --prefs :memory: --out " + (base / "frame.png").string(), base);
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    // With a Wayland display the game may still find a place to draw, so the checks apply just
    // when neither kind of display is there.
    if (!std::getenv("WAYLAND_DISPLAY")) {
        EXPECT_EQ(play.exitCode, 0) << play.err;
        // A missing picture is reported on stderr but does not fail the run: the exit code stays
        // 0.
        EXPECT_NE(play.err.find("frame.png is not written"), std::string::npos) << play.err;
        EXPECT_FALSE(fs::exists(base / "frame.png"));
    }
}
