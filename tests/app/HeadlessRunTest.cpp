/*
 * Plays whole headless runs of the strondel binary and checks what they did from the outside. Most
 * tests write a JSON script of timed steps, launch the binary with it, then read the level
 * progress lines from stderr and the dumps and closing summary from stdout. LevelEvents reduces
 * the progress lines to an ordered list, and IntMember picks one number out of a JSON line. Tests
 * that continue or kill a run use a store on disk, while the rest keep theirs in memory.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/base/LogCapture.h"
#include "platform/store/Prefs.h"
#include "support/StrondelProcess.h"
#include "support/TempContent.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Lines;
using testsupport::Outcome;
using testsupport::Strondel;

// The level events of a run's progress lines, as "loaded 0 Level01", "started 0 Level01", ...
std::vector<std::string> LevelEvents(const std::string& err) {
    // The whole line has to match, so other output on stderr is skipped. The "level -5 → plays 1
    // (Level02)" form does not match either, because the bracket must follow the index directly.
    // Static, so the pattern is compiled once.
    static const std::regex line(R"(^strondel: [0-9.]+ s: level (-?[0-9]+) \(([^)]*)\) (loaded|started|won|failed)$)");
    std::vector<std::string> events;
    for (const std::string& text : Lines(err)) {
        std::smatch m;
        // Puts the verb first: "strondel: 2.5 s: level 0 (Level01) won" becomes "won 0 Level01".
        // Time is dropped, as the tests compare order and not moments.
        if (std::regex_match(text, m, line)) events.push_back(m[3].str() + " " + m[1].str() + " " + m[2].str());
    }
    return events;
}

// Returns the first match in the text. The name goes into the pattern unescaped, so it must not
// hold regex characters. The quotes around it keep "level" from matching "levelsWon".
int IntMember(const std::string& json, const std::string& name) {
    const std::regex member("\"" + name + "\":(-?[0-9]+)");
    std::smatch m;
    // Stored levels may be negative, as -5 is in one test here, so -1 would be ambiguous as the
    // mark for a missing member.
    if (!std::regex_search(json, m, member)) return -1000;
    return std::stoi(m[1].str());
}

std::string WriteScript(const fs::path& folder, const std::string& text) {
    // The name is fixed, so a second script in the same folder replaces the first. Write it only
    // after the run that uses the first has ended.
    const fs::path file = folder / "script.json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(file) << text;
    return file.string();
}

// A script may store an index no win would reach; the progress line names the index of the
// order that plays as well (-5 of three levels in authored order plays index 1, Level02).
TEST(HeadlessRun, AProgressLineForANegativeStoredIndexSaysWhichIndexPlays) {
    testsupport::TempContent scratch;
    // The index is stored before the restart is raised, so that the reloaded level is picked from
    // the new value. With three levels, -5 leaves remainder -2, and adding 3 gives index 1.
    const std::string script = WriteScript(fs::path(scratch.base()), R"([
        {"at": 0.5, "do": "setPref", "key": "Level", "int": -5},
        {"at": 0.6, "do": "raise", "event": "LevelRestart"}])");
    const Outcome run =
        Strondel("run --headless --seconds 4 --script " + script + " --prefs :memory: --log-level off", scratch.base());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("level 0 (Level01) loaded"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("level -5 \u2192 plays 1 (Level02) loaded"), std::string::npos) << run.err;
    // The short form would suggest that Level02 has index -5, so it must not appear.
    EXPECT_EQ(run.err.find("level -5 (Level02)"), std::string::npos) << run.err;
}

TEST(HeadlessRun, PlaysLevelsInOrderAndASecondRunContinuesFromTheStoredLevel) {
    testsupport::TempContent scratch;
    const std::string prefs = (fs::path(scratch.base()) / "prefs.db").string();

    // Each level is won by its developer key W, a few seconds after the one before has loaded.
    const std::string wins = WriteScript(fs::path(scratch.base()), R"([
        {"at": 1, "do": "keyPress", "key": "W"}, {"at": 6, "do": "keyPress", "key": "W"},
        {"at": 11, "do": "keyPress", "key": "W"}])");
    const Outcome first =
        Strondel("run --headless --levels 3 --seconds 60 --script " + wins + " --prefs " + prefs + " --log-level off",
                 scratch.base());
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const auto summary = Lines(first.out);
    ASSERT_EQ(summary.size(), 1u) << first.out;
    // After the first pass the order leaves the tutorial out and is shuffled with the run's random
    // numbers (which play draws from too): the fourth level is the stored order's entry 3 % 2.
    std::smatch order;
    // The order is stored as JSON text inside a JSON string, so its quotes appear in the summary
    // as backslash and quote; the pattern looks for that backslash. Only indices 1 and 2 are
    // accepted, because the tutorial, index 0, is left out.
    ASSERT_TRUE(std::regex_search(summary[0], order, std::regex(R"(levels\\":\[([12]),([12])\])"))) << summary[0];
    ASSERT_NE(order[1].str(), order[2].str()) << summary[0];
    // Entry 3 % 2 = 1 is the second one, hence capture group 2. Scene names count from 1: for the
    // order [2,1] the entry is 1 and the fourth level is Level02.
    const std::string fourth = "Level0" + std::to_string(std::stoi(order[2].str()) + 1);
    EXPECT_EQ(LevelEvents(first.err),
              (std::vector<std::string>{"loaded 0 Level01", "started 0 Level01", "won 0 Level01", "loaded 1 Level02",
                                        "started 1 Level02", "won 1 Level02", "loaded 2 Level03", "started 2 Level03",
                                        "won 2 Level03", "loaded 3 " + fourth, "started 3 " + fourth}));
    EXPECT_EQ(IntMember(summary[0], "level"), 3);
    EXPECT_EQ(IntMember(summary[0], "levelsWon"), 3);
    EXPECT_NE(summary[0].find("\"scene\":\"" + fourth + "\""), std::string::npos) << summary[0];
    EXPECT_EQ(IntMember(summary[0], "LEVEL_"), 3) << "the next-level button was pressed once per level";

    // Overwrites the script of the first run, which has already ended. The store at `prefs` is
    // kept, and that is what the second run continues from.
    const std::string win = WriteScript(fs::path(scratch.base()), R"([{"at": 1, "do": "keyPress", "key": "W"}])");
    const Outcome second =
        Strondel("run --headless --levels 1 --seconds 30 --script " + win + " --prefs " + prefs + " --log-level off",
                 scratch.base());
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const auto events = LevelEvents(second.err);
    ASSERT_GE(events.size(), 3u);
    // Index 3 was loaded but not won by the first run, so the second starts there and not at 0.
    // Its single win then moves the stored level to 4.
    EXPECT_EQ(events[1].rfind("started 3 ", 0), 0u) << events[1];
    EXPECT_EQ(IntMember(Lines(second.out).at(0), "level"), 4);
}

// The script wins one level and the goal is five, so the two seconds run out first. A missed goal
// exits with 1, unlike a bad script, which exits with 2.
TEST(HeadlessRun, ALevelGoalNotReachedInTimeExitsOne) {
    testsupport::TempContent scratch;
    const std::string win = WriteScript(fs::path(scratch.base()), R"([{"at": 1, "do": "keyPress", "key": "W"}])");
    const Outcome o = Strondel(
        "run --headless --levels 5 --seconds 2 --script " + win + " --prefs :memory: --log-level off", scratch.base());
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("strondel: run: won 1 of 5 levels in 2 s"), std::string::npos) << o.err;
}

TEST(HeadlessRun, AScriptRaisesEventsByNameSetsPreferencesAndDumpsTheState) {
    testsupport::TempContent scratch;
    // The first dump comes before any change and serves as the baseline; the second shows the
    // effect of the three steps between them. No --seconds is given, so the length follows from
    // the script: the last step at 0.9 plus one second makes 1.9.
    const std::string script = WriteScript(fs::path(scratch.base()), R"([
        {"at": 0.5, "do": "dump"},
        {"at": 0.6, "do": "raise", "event": "LevelSuccess"},
        {"at": 0.7, "do": "setPref", "key": "Note", "string": "hello"},
        {"at": 0.8, "do": "raise", "event": "CurrencyEarned",
         "record": {"type": "CurrencyArgs", "currencyId": 0, "changeAmount": 25}},
        {"at": 0.9, "do": "dump"}])");
    const Outcome o =
        Strondel("run --headless --script " + script + " --prefs :memory: --log-level off", scratch.base());
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const auto lines = Lines(o.out);
    ASSERT_EQ(lines.size(), 3u) << o.out;  // two dumps and the summary
    EXPECT_NE(lines[0].find("\"dump\":\"dump 1\""), std::string::npos) << lines[0];
    EXPECT_EQ(IntMember(lines[0], "level"), 0);
    EXPECT_NE(lines[0].find("\"gameState\":\"Playing\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"scene\":\"Level01\""), std::string::npos) << lines[0];
    EXPECT_EQ(IntMember(lines[1], "level"), 1) << "one LevelSuccess advances the stored level by one";
    EXPECT_NE(lines[1].find("\"Note\":\"hello\""), std::string::npos) << lines[1];
    // The earned 25 has to show up twice: in the currency list and in the preference Currency0
    // that keeps it.
    EXPECT_NE(lines[1].find("{\"id\":0,\"amount\":25}"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("\"Currency0\":25"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\"seconds\":1.9"), std::string::npos) << "ends a second after the last step";
}

// The first step is valid and the second is not. The whole script must be checked before any of it
// runs, so not even the first step's dump may be printed. Steps are numbered from 1.
TEST(HeadlessRun, ABadScriptExitsTwoNamingTheStepBeforeAnythingRuns) {
    testsupport::TempContent scratch;
    const std::string prefs = (fs::path(scratch.base()) / "prefs.db").string();
    const std::string script =
        WriteScript(fs::path(scratch.base()), R"([{"at": 1, "do": "dump"}, {"at": 2, "do": "jump"}])");
    const Outcome o = Strondel("run --headless --script " + script + " --prefs " + prefs, scratch.base());
    EXPECT_EQ(o.exitCode, 2);
    // The entire line is compared, including the list of known actions, so adding, removing or
    // reordering an action means changing this text too.
    EXPECT_EQ(Lines(o.err), std::vector<std::string>{"strondel: script " + script +
                                                     ": step 2: unknown action \"jump\" "
                                                     "(keyHold, keyPress, keyRelease, pointerPress, pointerDrag, "
                                                     "pointerRelease, button, raise, setPref, dump, setting)"});
    EXPECT_TRUE(o.out.empty());
    EXPECT_FALSE(fs::exists(prefs)) << "nothing was stored";
}

// A run killed at any moment leaves a store the next run opens as it is, holding every level won
// before the frame the kill cut short. The kill comes right after a progress line chosen at random,
// while the run goes on.
TEST(HeadlessRun, ARunKilledAtAnyMomentKeepsEveryWonLevel) {
    // A fixed seed makes the kill points repeatable from one execution of the test to the next, so
    // a failure can be reproduced.
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> killAfterLine(1, 30);
    for (int kill = 0; kill < 8; ++kill) {
        SCOPED_TRACE(kill);
        testsupport::TempContent scratch;
        const fs::path prefs = fs::path(scratch.base()) / "prefs.db";
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The progress lines go to stderr, so that is what the pipe carries. Once the two
            // original descriptors are closed, stderr is the child's sole write end.
            dup2(pipeFds[1], STDERR_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
            const std::string prefsPath = prefs.string();
            // The goals are far too large to be reached, so the run can end only by the kill
            // below.
            execl(STRONDEL_BINARY, STRONDEL_BINARY, "run", "--headless", "--autoplay", "--levels", "100000",
                  "--seconds", "1000000", "--speed", "50", "--prefs", prefsPath.c_str(), "--log-level", "off",
                  static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit skips the exit handlers and buffered output that
            // the child inherited from the test process. The pipe then closes, and the WIFSIGNALED
            // check reports the failure.
            _exit(127);
        }
        // Without this the parent would hold a write end itself, and fgets would wait forever
        // instead of seeing the end of the output.
        close(pipeFds[1]);
        FILE* err = fdopen(pipeFds[0], "r");
        ASSERT_NE(err, nullptr);
        std::string text;
        const int killAt = killAfterLine(random);
        char line[512];
        for (int lines = 0; lines < killAt && std::fgets(line, sizeof line, err);) {
            text += line;
            // Only progress lines count towards the kill, but all text is kept in `text` for
            // LevelEvents. A line longer than the buffer arrives in pieces, of which just the
            // first has the prefix.
            lines += std::string(line).rfind("strondel: ", 0) == 0;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // A run that ended by itself, or never started, has an exit status instead of a signal and
        // would make the checks below meaningless.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the run was still going when it was killed";
        while (std::fgets(line, sizeof line, err)) text += line;  // what it wrote before it died
        std::fclose(err);

        int won = 0;
        for (const std::string& event : LevelEvents(text)) won += event.rfind("won ", 0) == 0;
        // Set up before the store is opened, so that a warning raised while opening it is
        // captured.
        platform::LogCapture logs;
        {
            auto store = platform::Prefs::Open(prefs.string());
            const int level = store->GetInt("Level", 0);
            // The last win may have been printed in the frame the kill cut short, before it was
            // stored. With 4 wins read, the stored level may be 3 or 4; 2 would be a lost win and
            // 5 one that was not announced.
            EXPECT_GE(level, won - 1) << "a win before the last frame is stored";
            EXPECT_LE(level, won);
        }
        EXPECT_EQ(logs.CountLevel(platform::LogLevel::Warning), 0u) << "the store opened as it was";
        // A store moved aside would leave a file with "corrupt" in its name next to the new one.
        for (const auto& entry : fs::directory_iterator(fs::path(scratch.base()))) {
            EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
        }
    }
}

}  // namespace

namespace {

// Per-event chatter (a haptic impulse at every hit) is a debug line: out of the way unless asked for.
TEST(HeadlessRun, DebugLinesReachStderrOnlyWhenAskedFor) {
    testsupport::TempContent scratch;
    // No --log-level here, so this also fixes the default: debug lines are hidden while progress
    // lines still appear.
    const Outcome quiet = Strondel("run --headless --seconds 15 --prefs :memory:", scratch.base());
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("Haptic impulse"), std::string::npos);
    EXPECT_NE(quiet.err.find("level 0 (Level01) started"), std::string::npos) << quiet.err;
    const Outcome chatty = Strondel("run --headless --seconds 15 --prefs :memory: --log-level debug", scratch.base());
    ASSERT_EQ(chatty.exitCode, 0) << chatty.err;
    EXPECT_NE(chatty.err.find("Haptic impulse: light"), std::string::npos) << "the player is hit within 15 s";
}

}  // namespace

namespace {

// The script raises the failure but holds no step that presses a button, yet Level01 has to be
// loaded a second time. The win key comes at 6 s, which leaves time for the fail panel and the
// reload; pressed too early, it would not count for the restarted level.
TEST(HeadlessRun, AFailedLevelIsRestartedThroughTheFailPanelAndThenWon) {
    testsupport::TempContent scratch;
    const std::string script =
        WriteScript(fs::path(scratch.base()), R"([{"at": 0.5, "do": "raise", "event": "LevelFail"},
                                                  {"at": 6, "do": "keyPress", "key": "W"}])");
    const Outcome o =
        Strondel("run --headless --levels 1 --seconds 30 --script " + script + " --prefs :memory: --log-level off",
                 scratch.base());
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // The level keeps index 0 after the failure and moves to 1 only with the win.
    EXPECT_EQ(LevelEvents(o.err), (std::vector<std::string>{"loaded 0 Level01", "started 0 Level01", "failed 0 Level01",
                                                            "loaded 0 Level01", "started 0 Level01", "won 0 Level01",
                                                            "loaded 1 Level02", "started 1 Level02"}));
    EXPECT_EQ(IntMember(Lines(o.out).at(0), "LEVEL_"), 1) << "the restart does not count as a next level";
}

}  // namespace

namespace {

TEST(HeadlessRun, AScriptLeavesAWonLevelThroughTheWinPanelsNextLevelButton) {
    testsupport::TempContent scratch;
    // The win panel shows 1.5 s after the win and is pressable once fully faded in.
    const std::string script = WriteScript(fs::path(scratch.base()), R"([
        {"at": 0.5, "do": "raise", "event": "LevelSuccess"},
        {"at": 1.0, "do": "button", "name": "NextLevelButton"},
        {"at": 3.0, "do": "button", "name": "NextLevelButton"},
        {"at": 3.1, "do": "button", "name": "NextLevelButton"},
        {"at": 6.0, "do": "dump"}])");
    // Uses --log-level error where most other tests use off, because the message about the missing
    // button is looked for on stderr.
    const Outcome o =
        Strondel("run --headless --script " + script + " --prefs :memory: --log-level error", scratch.base());
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(LevelEvents(o.err), (std::vector<std::string>{"loaded 0 Level01", "started 0 Level01", "won 0 Level01",
                                                            "loaded 1 Level02", "started 1 Level02"}));
    EXPECT_NE(o.err.find("no button \"NextLevelButton\" to press"), std::string::npos)
        << "not pressable before the panel is shown: " << o.err;
    const auto lines = Lines(o.out);
    // One line is the dump at 6.0 s and the other the closing summary; the checks below read the
    // dump.
    ASSERT_EQ(lines.size(), 2u) << o.out;
    EXPECT_EQ(IntMember(lines[0], "LEVEL_"), 1) << "the second press, while the panel fades out, did nothing";
    EXPECT_NE(lines[0].find("\"scene\":\"Level02\""), std::string::npos) << lines[0];
}

}  // namespace
