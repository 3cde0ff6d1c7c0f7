/*
 * Exercises the Prefs key-value store against real files: round trips, damaged or foreign files,
 * unreadable rows, a killed writer and paths that cannot be opened. Many tests write in an inner
 * scope, so that the store's destructor commits and closes it, then open the same path again and
 * check values, log output and neighbouring files. Small helpers work behind the store's back,
 * with raw bytes, direct SQL or a second process, to produce states that Prefs itself would not
 * write. Where silence or a warning matters, a LogCapture is created before the open it is meant
 * to watch.
 */
#include "platform/store/Prefs.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/TempDirTest.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/LogCapture.h"
#include "platform/base/PlatformError.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so callers that need proof of existence
// check for that separately.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates first, so a shorter string really shortens the file. The stream closes on return,
// which puts the bytes in the file before a following Prefs::Open. The parent folder must exist
// already.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on a database file directly, as another program (or an older build) would.
void RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // SQLite leaves the message null on success, hence the fallback text. It must be streamed
    // before sqlite3_free below releases it.
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in: " << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

// prefix + n in decimal (built step by step: g++ 12 warns wrongly on `"k" + std::to_string(n)` at -O2).
std::string Key(std::string_view prefix, long long n) {
    std::string key(prefix);
    key += std::to_string(n);
    return key;
}

// Floats are compared as bits because NaN never equals itself, and because -0.0f == 0.0f would
// hide a lost sign.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// The files SQLite keeps beside a database.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

// Zero means the open was silent; messages at lower levels are not counted.
std::size_t Problems(const LogCapture& logs) {
    return logs.CountLevel(LogLevel::Warning) + logs.CountLevel(LogLevel::Error);
}

// The base class supplies PathOf and dir_, from which the tests build their paths inside a
// temporary folder.
class PrefsTest : public testsupport::TempDirTest {
protected:
    PrefsTest() : TempDirTest("strondel-prefs") {}
};

// Three sessions on one file: the first writes, the second reads everything back and then deletes
// all, the third checks that the deletion itself reached the disk.
TEST_F(PrefsTest, ValuesSurviveCloseAndReopen) {
    const std::string path = PathOf("nested/deeper/prefs.db");  // parent folders do not exist yet
    // Values that a detour through rounded text or a range check could change: inexact fractions,
    // a negative zero, the smallest denormal, both extremes, both infinities and a NaN.
    const float floats[] = {0.1f,
                            1.0f / 3.0f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    // The length is given because the text has a zero byte at index 1; without it the string would
    // end after "a". The last byte, 0xff, is not valid UTF-8 either.
    const std::string bytes("a\0b\xff", 4);
    {
        auto prefs = Prefs::Open(path);
        EXPECT_EQ(prefs->Path(), path);
        EXPECT_FALSE(prefs->HasPendingWrites());
        prefs->SetInt("Level", 7);
        prefs->SetInt("Lowest", INT_MIN);
        prefs->SetInt("Highest", INT_MAX);
        // Stores the nine values under f0 to f8; the next session rebuilds the same keys from the
        // same indexes.
        for (std::size_t i = 0; i < std::size(floats); ++i) prefs->SetFloat(Key("f", i), floats[i]);
        prefs->SetString("LevelList", R"({"levels":[0,1,2,3]})");
        prefs->SetString("Bytes", bytes);
        prefs->SetString("Empty", "");
        prefs->SetInt("Doomed", 1);
        EXPECT_TRUE(prefs->HasPendingWrites());
        prefs->Flush();
        EXPECT_FALSE(prefs->HasPendingWrites());

        prefs->SetInt("Level", 7);  // the value it holds: nothing changes
        // Deleting a key that does not exist is no change either, so it must not mark the store as
        // having something to write.
        prefs->DeleteKey("NeverStored");
        EXPECT_FALSE(prefs->HasPendingWrites());

        // Not flushed: the destructor commits these.
        prefs->DeleteKey("Doomed");
        prefs->SetInt("Level", 8);
        // Reads reflect uncommitted changes at once; a flush matters only for what is on disk.
        EXPECT_FALSE(prefs->HasKey("Doomed"));
        EXPECT_EQ(prefs->GetInt("Level"), 8);
        EXPECT_TRUE(prefs->HasPendingWrites());
    }
    {
        LogCapture logs;
        auto prefs = Prefs::Open(path);
        EXPECT_EQ(Problems(logs), 0u) << logs.Text();
        EXPECT_EQ(prefs->GetInt("Level"), 8);
        EXPECT_EQ(prefs->GetInt("Lowest"), INT_MIN);
        EXPECT_EQ(prefs->GetInt("Highest"), INT_MAX);
        for (std::size_t i = 0; i < std::size(floats); ++i) {
            // The default 42.0f is none of the stored values, so a missing key fails here instead
            // of passing by chance.
            EXPECT_EQ(Bits(prefs->GetFloat(Key("f", i), 42.0f)), Bits(floats[i])) << "float #" << i;
        }
        EXPECT_EQ(prefs->GetString("LevelList"), R"({"levels":[0,1,2,3]})");
        EXPECT_EQ(prefs->GetString("Bytes"), bytes);
        EXPECT_TRUE(prefs->HasKey("Empty"));
        // An empty string is a stored value, not an absent one, so the default must not be used.
        EXPECT_EQ(prefs->GetString("Empty", "default"), "");
        EXPECT_FALSE(prefs->HasKey("Doomed"));
        EXPECT_EQ(prefs->GetInt("Doomed", -5), -5);
        EXPECT_EQ(prefs->GetInt("Missing"), 0);
        EXPECT_EQ(prefs->GetFloat("Missing"), 0.0f);
        EXPECT_EQ(prefs->GetString("Missing"), "");
        EXPECT_EQ(prefs->GetString("Missing", "dflt"), "dflt");
        EXPECT_FALSE(prefs->HasPendingWrites());

        // The clearing and the write after it are both left for the destructor to commit. They
        // must take effect in this order, or AfterDeleteAll would be wiped along with the old
        // keys.
        prefs->DeleteAll();
        EXPECT_FALSE(prefs->HasKey("Level"));
        EXPECT_FALSE(prefs->HasKey("LevelList"));
        prefs->SetInt("AfterDeleteAll", 3);
    }
    {
        auto prefs = Prefs::Open(path);
        EXPECT_EQ(prefs->GetInt("AfterDeleteAll"), 3);
        // Samples all three kinds, since the clearing must not depend on the kind of a value.
        for (const char* key : {"Level", "Lowest", "LevelList", "Bytes", "Empty", "f0"}) {
            EXPECT_FALSE(prefs->HasKey(key)) << key;
        }
    }
}

// A key holds one value of one kind. A getter for another kind returns its default without
// converting, and a setter of another kind replaces the value.
TEST_F(PrefsTest, KindsAreKeptApart) {
    const std::string path = PathOf("prefs.db");
    {
        auto prefs = Prefs::Open(path);
        prefs->SetInt("k", 5);
        // The integer 5 is not turned into 5.0f: the caller's 1.5f comes back.
        EXPECT_EQ(prefs->GetFloat("k", 1.5f), 1.5f);
        EXPECT_EQ(prefs->GetString("k", "d"), "d");
        EXPECT_EQ(prefs->GetInt("k"), 5);
        prefs->SetFloat("k", 2.5f);  // replaces the integer
        EXPECT_EQ(prefs->GetInt("k", -1), -1);
        EXPECT_EQ(prefs->GetFloat("k"), 2.5f);

        prefs->SetString("s", "text");
        EXPECT_EQ(prefs->GetInt("s", 9), 9);
        EXPECT_EQ(prefs->GetFloat("s", 9.5f), 9.5f);
        // Puts the string on disk first, so that the integer set next has to replace a committed
        // row of another kind, not just a value in memory.
        prefs->Flush();
        prefs->SetInt("s", 4);  // replaces the string, committed by the destructor
        EXPECT_EQ(prefs->GetString("s", "d"), "d");
        EXPECT_TRUE(prefs->HasKey("s"));
    }
    // The reopened store must show the last kind written for both keys, with nothing left of the
    // earlier ones.
    auto prefs = Prefs::Open(path);
    EXPECT_EQ(prefs->GetFloat("k"), 2.5f);
    EXPECT_EQ(prefs->GetInt("k", -1), -1);
    EXPECT_EQ(prefs->GetInt("s"), 4);
    EXPECT_EQ(prefs->GetString("s", "d"), "d");
}

// Every way a file at the store's path can fail to be a store: each is moved aside untouched, with a
// warning naming both paths, and a working fresh store takes its place.
TEST_F(PrefsTest, DamagedStoreIsMovedAsideAndAFreshOneStarts) {
    // `make` gets a path whose parent folder exists and leaves the damaged file there, with
    // companions beside it in some cases.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        {"short text", [](const std::string& path) { WriteBytes(path, "this is not a database\n"); }},
        // SQLite itself sizes a 1-byte file as empty.
        {"a single byte", [](const std::string& path) { WriteBytes(path, "x"); }},
        {"a store of ours cut short",
         [](const std::string& path) {
             {
                 auto prefs = Prefs::Open(path);
                 // 2000 values of 40 characters are 80000 bytes of text alone, well beyond the
                 // four blocks of 4096 bytes required below.
                 for (int i = 0; i < 2000; ++i) prefs->SetString(Key("key", i), std::string(40, 'v'));
             }
             std::string bytes = ReadBytes(path);
             // Makes sure there is enough file to cut; otherwise the resize below could lengthen
             // it instead.
             ASSERT_GT(bytes.size(), 4u * 4096u);
             // Keeps 12388 bytes, three blocks of 4096 and 100 bytes of a fourth. The beginning
             // still looks like a proper store, so the damage is not visible from the file header.
             bytes.resize(3 * 4096 + 100);
             WriteBytes(path, bytes);
         }},
        {"garbage bytes",
         [](const std::string& path) {
             std::string bytes(8192, '\0');
             // A fixed seed gives the same bytes on each run, so a failure can be repeated.
             std::uint32_t state = 12345;
             for (char& byte : bytes) {
                 state = state * 1664525u + 1013904223u;
                 // Takes the top byte of the state, because the low bits of such a generator
                 // repeat after short cycles.
                 byte = static_cast<char>(state >> 24);
             }
             WriteBytes(path, bytes);
             WriteBytes(path + "-wal", "stale wal of the damaged file");
         }},
        {"SQLite file of another program",
         [](const std::string& path) {
             // A healthy database, but without the table the store needs: being readable by SQLite
             // is not enough to be accepted.
             RunSql(path, "CREATE TABLE settings (name TEXT, value TEXT); INSERT INTO settings VALUES ('a', 'b');");
         }},
        {"table prefs with another layout",
         [](const std::string& path) {
             // The table name matches, but there are two columns where the store's own rows have
             // five, so the layout has to be checked as well as the name.
             RunSql(path, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES ('Level', 3);");
         }},
        {"a store of ours with a damaged page",
         [](const std::string& path) {
             {
                 auto prefs = Prefs::Open(path);
                 for (int i = 0; i < 2000; ++i) prefs->SetString(Key("key", i), std::string(40, 'v'));
             }
             std::string bytes = ReadBytes(path);
             ASSERT_GT(bytes.size(), 4u * 4096u);
             // Overwrites bytes 4096 to 12287 and leaves the first 4096 alone. The header and the
             // size stay as they were, so the damage shows only when the later pages are examined.
             for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
             WriteBytes(path, bytes);
         }},
        // SQLite would play back or discard a -journal beside the file on opening it: the companions
        // go along untouched.
        {"garbage bytes with a -journal, a -wal and a -shm",
         [](const std::string& path) {
             WriteBytes(path, std::string(3000, '\x5a') + "not a database");
             WriteBytes(path + "-journal", "a journal of the damaged file");
             WriteBytes(path + "-wal", "a wal of the damaged file");
             WriteBytes(path + "-shm", std::string(32768, '\x01'));
         }},
        {"a store of ours with a damaged page and a junk -journal",
         [](const std::string& path) {
             {
                 auto prefs = Prefs::Open(path);
                 for (int i = 0; i < 2000; ++i) prefs->SetString(Key("key", i), std::string(40, 'v'));
             }
             std::string bytes = ReadBytes(path);
             ASSERT_GT(bytes.size(), 4u * 4096u);
             // The same damage again, this time with a journal beside it: reading the file to find
             // the damage must not alter or remove that journal.
             for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0x5A);
             WriteBytes(path, bytes);
             WriteBytes(path + "-journal", "junk that is no rollback journal");
         }},
    };

    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder (case0, case1 and so on), so companions and .corrupt names
        // left by one cannot affect the next.
        const std::string path = PathOf(Key("case", index++) + "/prefs.db");
        fs::create_directories(fs::path(path).parent_path());
        c.make(path);
        // Taken after `make` and before Open, as the reference for the byte-for-byte comparison of
        // the file moved aside.
        const std::string original = ReadBytes(path);
        // ReadBytes returns "" for a missing file, so an empty original could later match a file
        // that was never moved.
        ASSERT_FALSE(original.empty());
        std::vector<std::pair<std::string, std::string>> companions;  // suffix, bytes
        for (const char* suffix : kCompanions) {
            // Records just the companions this case created; the others must not turn up beside
            // the moved file.
            if (fs::exists(path + suffix)) companions.emplace_back(suffix, ReadBytes(path + suffix));
        }
        // A name already taken is skipped, never overwritten.
        WriteBytes(path + ".corrupt-1", "an earlier damaged store");
        const std::string aside = path + ".corrupt-2";
        {
            LogCapture logs;
            auto prefs = Prefs::Open(path);
            ASSERT_NE(prefs, nullptr);
            // One warning covers the whole move, companions included.
            EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 1u) << logs.Text();
            EXPECT_TRUE(std::any_of(logs.Lines().begin(), logs.Lines().end(), [&](const LogLine& line) {
                // The quotes matter: the old path is a prefix of the new one, so without the
                // closing quote the name ending in .corrupt-2 would satisfy both searches.
                return line.level == LogLevel::Warning && line.text.find("'" + path + "'") != std::string::npos &&
                       line.text.find("'" + aside + "'") != std::string::npos;
            })) << logs.Text();
            EXPECT_EQ(ReadBytes(path + ".corrupt-1"), "an earlier damaged store");
            EXPECT_EQ(ReadBytes(aside), original);
            // A companion keeps its suffix after the new name, as in prefs.db.corrupt-2-wal, so it
            // still belongs to the moved database.
            for (const char* suffix : kCompanions) {
                auto it = std::find_if(companions.begin(), companions.end(),
                                       [&](const auto& companion) { return companion.first == suffix; });
                if (it != companions.end()) {
                    EXPECT_EQ(ReadBytes(aside + suffix), it->second) << suffix;
                } else {
                    EXPECT_FALSE(fs::exists(aside + suffix)) << suffix;
                }
            }
            // SQLite would take a journal left at this name as belonging to the fresh database.
            EXPECT_FALSE(fs::exists(path + "-journal"));
            EXPECT_FALSE(prefs->HasKey("Level"));
            // Several cases did store key0 before the damage; nothing of the old contents may leak
            // into the fresh store.
            EXPECT_FALSE(prefs->HasKey("key0"));
            prefs->SetInt("Fresh", 11);
        }
        LogCapture logs;
        auto prefs = Prefs::Open(path);
        EXPECT_EQ(Problems(logs), 0u) << logs.Text();
        EXPECT_EQ(prefs->GetInt("Fresh"), 11);
        // The second open finds a sound store, so no further file may be moved aside.
        EXPECT_FALSE(fs::exists(path + ".corrupt-3"));
    }
}

// Rows that an older build or a damaged write left with the wrong columns for their kind read as
// missing, each with a warning; the store itself stays in place and the rows can be overwritten.
TEST_F(PrefsTest, UnreadableRowsReadAsMissing) {
    const std::string path = PathOf("prefs.db");
    {
        auto prefs = Prefs::Open(path);
        prefs->SetInt("Good", 1);
        prefs->SetFloat("GoodFloat", 0.25f);
    }
    // The columns are key, kind, integer, real and text, with kind 1 for an integer, 2 for a float
    // and 3 for a string. 10000000000 exceeds INT_MAX (2147483647), and 1e300 exceeds the largest
    // float (about 3.4e38), so both have the right column filled with a value that does not fit.
    RunSql(path,
           "INSERT INTO prefs VALUES ('UnknownKind', 9, 1, NULL, NULL);"
           "INSERT INTO prefs VALUES ('IntWithText', 1, NULL, NULL, 'x');"
           "INSERT INTO prefs VALUES ('IntTooBig', 1, 10000000000, NULL, NULL);"
           "INSERT INTO prefs VALUES ('FloatWithNothing', 2, NULL, NULL, NULL);"
           "INSERT INTO prefs VALUES ('FloatTooBig', 2, NULL, 1e300, NULL);"
           "INSERT INTO prefs VALUES ('StringWithInt', 3, 5, NULL, NULL);"
           "INSERT INTO prefs VALUES ('KindIsText', 'one', 1, NULL, NULL);");
    const char* bad[] = {"UnknownKind", "IntWithText",   "IntTooBig", "FloatWithNothing",
                         "FloatTooBig", "StringWithInt", "KindIsText"};
    {
        LogCapture logs;
        auto prefs = Prefs::Open(path);
        // Exactly one warning for each of the seven bad rows, and none for the two good ones.
        EXPECT_EQ(logs.CountLevel(LogLevel::Warning), std::size(bad)) << logs.Text();
        for (const char* key : bad) {
            EXPECT_TRUE(logs.Contains(LogLevel::Warning, std::string("'") + key + "'")) << key;
            EXPECT_FALSE(prefs->HasKey(key)) << key;
            // All three getters are tried, so that a bad row is not readable through another kind,
            // such as IntWithText as a string.
            EXPECT_EQ(prefs->GetInt(key, -1), -1) << key;
            EXPECT_EQ(prefs->GetFloat(key, -1.0f), -1.0f) << key;
            EXPECT_EQ(prefs->GetString(key, "d"), "d") << key;
        }
        // Bad rows are no reason to give up the file: the good values beside them must stay
        // usable.
        EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
        EXPECT_EQ(prefs->GetInt("Good"), 1);
        EXPECT_EQ(prefs->GetFloat("GoodFloat"), 0.25f);
        prefs->DeleteKey("UnknownKind");
        // The key reads as missing, yet its row is on disk, so deleting it is a real change.
        // Compare a key that was never stored, where a delete leaves nothing pending.
        EXPECT_TRUE(prefs->HasPendingWrites());
        prefs->SetInt("IntWithText", 3);
    }
    LogCapture logs;
    auto prefs = Prefs::Open(path);
    // Five warnings remain of seven: UnknownKind was deleted and IntWithText was replaced by a
    // valid integer.
    EXPECT_EQ(logs.CountLevel(LogLevel::Warning), std::size(bad) - 2) << logs.Text();
    EXPECT_FALSE(logs.Contains("'UnknownKind'"));
    EXPECT_EQ(prefs->GetInt("IntWithText"), 3);
}

// A writer killed at an arbitrary point of its loop (mid-transaction or mid-checkpoint, whatever it
// was doing) loses nothing it committed, and its last transaction is either all there or not at all.
TEST_F(PrefsTest, KilledWriterLosesNothingItCommitted) {
    const std::string path = PathOf("crash/prefs.db");
    constexpr int kCommitsBeforeKill = 400;
    constexpr int kGroupSize = 64;  // keys rewritten by every commit: a longer commit for the kill to land in
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No gtest here: the child only reports, through the pipe and its exit status.
        ::close(fds[0]);
        // The exit status tells the parent what went wrong: 2 for an exception, 3 for writes still
        // pending after a flush, 4 for a failed write to the pipe.
        int status = 0;
        try {
            auto prefs = Prefs::Open(path);
            std::string padding;
            // The bound is far beyond the commit at which the parent kills, so a child that ends
            // by itself points to an error.
            for (int i = 0; i < 10000000 && status == 0; ++i) {
                // Each transaction carries i in several places: a new key, the counter, the whole
                // group and the shape of the padding. The parent can then work out from the
                // counter alone what everything else must be.
                prefs->SetInt(Key("k", i), i);
                prefs->SetInt("counter", i);
                for (int g = 0; g < kGroupSize; ++g) prefs->SetInt(Key("g", g), i);
                // Overflow pages make the log grow so that checkpoints happen while the child runs.
                padding.assign(1500 + static_cast<std::size_t>(i % 1000), static_cast<char>('a' + i % 26));
                // Length and letter both follow from i: for i = 27 the text is 1527 times "b".
                prefs->SetString("padding", padding);
                // -(i + 1): flush i starts (the parent kills on one of these, so the kill lands inside
                // a commit); i: flush i has committed.
                const int starting = -(i + 1);
                if (::write(fds[1], &starting, sizeof starting) != static_cast<ssize_t>(sizeof starting)) status = 4;
                prefs->Flush();
                // Success is reported only after the flush has returned and nothing is pending, so
                // a reported number is a promise the parent may hold the store to.
                if (prefs->HasPendingWrites())
                    status = 3;
                else if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i))
                    status = 4;
            }
        } catch (...) {
            status = 2;
        }
        ::_exit(status);
    }
    ::close(fds[1]);
    // A failed ASSERT leaves the test early; this then kills and collects the child, which would
    // otherwise go on writing.
    struct Reaper {
        pid_t pid;
        ~Reaper() {
            if (pid > 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
    } reaper{child};

    std::vector<int> reported;
    std::string pending;
    bool killed = false;
    char buffer[4096];
    // Ends at end of file, which arrives once no process holds the write end any more. That is why
    // the parent closed its own copy above.
    for (;;) {
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // EOF: the child is gone
        // A read may end in the middle of a number, so leftover bytes wait for the next one: after
        // 10 bytes, two ints are taken and 2 bytes stay.
        pending.append(buffer, static_cast<std::size_t>(got));
        while (pending.size() >= sizeof(int)) {
            int value;
            // Copied instead of cast, because the string's buffer is not guaranteed to be aligned
            // for an int.
            std::memcpy(&value, pending.data(), sizeof value);
            pending.erase(0, sizeof value);
            // A finished flush is recorded; a negative value decodes to the flush now starting.
            // -401 gives 400, by which time flushes 0 to 399 have been reported.
            if (value >= 0) {
                reported.push_back(value);
            } else if (!killed && -value - 1 >= kCommitsBeforeKill) {
                ASSERT_EQ(::kill(child, SIGKILL), 0);
                // Reading goes on after the kill, because reports written before the child died
                // may still be in the pipe and count as commits.
                killed = true;
            }
        }
    }
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child has been collected and its pid may be reused, so the Reaper must no longer signal
    // it.
    reaper.pid = -1;
    ASSERT_TRUE(killed) << "the child stopped early, exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    // The child must have died from the signal, not ended by itself just before it.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_GE(reported.size(), static_cast<std::size_t>(kCommitsBeforeKill));
    // The reports must be 0, 1, 2 and so on without gaps, so the last one stands for all the
    // earlier ones.
    for (std::size_t i = 0; i < reported.size(); ++i) ASSERT_EQ(reported[i], static_cast<int>(i));
    const int last = reported.back();

    LogCapture logs;
    auto prefs = Prefs::Open(path);
    // Being killed is not damage: the store must recover quietly and stay in place.
    EXPECT_EQ(Problems(logs), 0u) << logs.Text();
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    // The child may have committed one more transaction than it could report.
    const int counter = prefs->GetInt("counter", -1);
    EXPECT_GE(counter, last);
    EXPECT_LE(counter, last + 1);
    // Mismatches are counted, so a broken store gives one figure instead of hundreds of failure
    // lines.
    int wrong = 0;
    for (int i = 0; i <= counter; ++i) wrong += prefs->GetInt(Key("k", i), -1) != i;
    EXPECT_EQ(wrong, 0);
    int torn = 0;
    // Every commit gives the whole group the same number, so a key that differs from the counter
    // means half a transaction was kept.
    for (int g = 0; g < kGroupSize; ++g) torn += prefs->GetInt(Key("g", g), -1) != counter;
    EXPECT_EQ(torn, 0);
    // This key would belong to the transaction after the last one kept, so its presence would mean
    // that transaction was applied in part.
    EXPECT_FALSE(prefs->HasKey(Key("k", counter + 1)));
    const std::string padding = prefs->GetString("padding");
    // Rebuilds the padding from the counter by the same formula as the child.
    const std::string expected(1500 + static_cast<std::size_t>(counter % 1000), static_cast<char>('a' + counter % 26));
    // Compares inside EXPECT_TRUE so that a failure prints lengths and first letters instead of
    // two texts of up to 2499 characters.
    EXPECT_TRUE(padding == expected) << "padding of " << padding.size() << " '" << padding.substr(0, 1)
                                     << "', expected " << expected.size() << " '" << expected[0] << "'";
}

TEST_F(PrefsTest, MemoryStoreKeepsNothing) {
    {
        auto first = Prefs::InMemory();
        // The special name gives an in-memory store through Open too, and the two stores share
        // nothing although their paths are equal.
        auto second = Prefs::Open(":memory:");
        EXPECT_EQ(first->Path(), ":memory:");
        first->SetInt("k", 1);
        first->SetString("s", "x");
        first->Flush();
        EXPECT_FALSE(first->HasPendingWrites());
        EXPECT_EQ(first->GetInt("k"), 1);
        EXPECT_FALSE(second->HasKey("k"));

        // Takes a raw pointer while `first` keeps ownership, so the end of this scope destroys the
        // current store.
        Prefs::SetCurrent(first.get());
        EXPECT_EQ(Prefs::Current(), first.get());
    }
    EXPECT_EQ(Prefs::Current(), nullptr);  // a destroyed store is no longer current
    auto again = Prefs::InMemory();
    EXPECT_FALSE(again->HasKey("k"));
    EXPECT_FALSE(again->HasKey("s"));
    // The name must not have been used as a relative file name in the working directory.
    EXPECT_FALSE(fs::exists(":memory:"));
}

TEST_F(PrefsTest, OpenThrowsOnlyWhenNoStoreCanBeHad) {
    WriteBytes(PathOf("file"), "a regular file where a folder should be");
    // No folder can be created where a regular file stands, so there is neither a store to open
    // nor a place for a fresh one.
    EXPECT_THROW(Prefs::Open(PathOf("file/prefs.db")), PlatformError);
    EXPECT_THROW(Prefs::Open(""), PlatformError);
}

// What a folder holds, recursively: each entry's relative path with its kind and, for files, its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    // Sorted by relative path, so two snapshots compare equal whatever order the folder is listed
    // in.
    std::map<std::string, std::string> entries;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Looks at the entry itself, not at what a link points to, so replacing a link by its
        // target would show as a change.
        const fs::file_status status = it->symlink_status();
        // Contents are read from regular files alone. Opening a named pipe could block for want of
        // a writer, so it is just noted as "other".
        std::string what = fs::is_symlink(status)        ? "link to " + fs::read_symlink(it->path()).string()
                           : fs::is_directory(status)    ? "folder"
                           : fs::is_regular_file(status) ? "file " + ReadBytes(it->path().string())
                                                         : "other";
        entries.emplace(fs::relative(it->path(), root).string(), std::move(what));
    }
    return entries;
}

// Runs `open` in a child process that holds no special rights (root would read and write any file),
// and returns what it reported.
std::string AsUnprivilegedProcess(const std::function<std::string()>& open) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        ::close(fds[0]);
        std::string report;
        // The group goes first, because once the user id is given up the process may no longer
        // change its group. A process that is not root to begin with runs as it is.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            // Lacks the "threw: " prefix the caller looks for, so the test fails visibly instead
            // of running with root's rights.
            report = "cannot drop privileges";
        } else {
            // Runs in the child's copy of memory: the returned text is all that reaches the
            // parent.
            report = open();
        }
        const ssize_t written = ::write(fds[1], report.data(), report.size());
        ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[4096];
    // Reads to end of file before waiting for the child. The other way round, a report larger than
    // the pipe's buffer would leave both processes waiting for each other.
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        report.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    return report;
}

// Another process that opens a store in exclusive locking mode and writes to it, so that nothing else
// may even read it until it is gone.
class ExclusiveHolder {
public:
    // Returns only after the child has reported, so a caller that sees locked() can rely on the
    // lock being in place. The store must exist already, since the child inserts into its prefs
    // table.
    explicit ExclusiveHolder(const std::string& path) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release_[1]);
            sqlite3* db = nullptr;
            char status = 'F';
            // The transaction is begun and never ended, so the lock lasts as long as the child
            // does.
            if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                sqlite3_exec(db,
                             "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                             "INSERT INTO prefs VALUES ('holder', 1, 1, NULL, NULL);",
                             nullptr, nullptr, nullptr) == SQLITE_OK) {
                status = 'L';
            }
            char command = 0;
            if (::write(ready[1], &status, 1) == 1) {
                // Blocks until the parent closes its end of the pipe; the read then returns 0 and
                // the loop ends. The same happens if the parent dies, so the child is not left
                // behind.
                while (::read(release_[0], &command, 1) < 0 && errno == EINTR) {}
            }
            ::_exit(0);  // the lock goes with the process; nothing is committed
        }
        ::close(ready[1]);
        ::close(release_[0]);
        char status = 0;
        // If the child dies before reporting, the read returns 0, status stays 0 and locked() is
        // false.
        while (::read(ready[0], &status, 1) < 0 && errno == EINTR) {}
        ::close(ready[0]);
        locked_ = status == 'L';
    }
    ~ExclusiveHolder() {
        ::close(release_[1]);
        // Closing the pipe above tells the child to exit; waiting for it ensures the lock is gone
        // when the destructor returns.
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    bool locked() const { return locked_; }

private:
    // Stays -1 if a pipe could not be made, and the destructor then has no child to wait for.
    pid_t pid_ = -1;
    // The parent keeps the write end. No byte is ever sent: closing it is the signal.
    int release_[2] = {-1, -1};
    bool locked_ = false;
};

// "threw: <message>" or "opened".
std::string TryOpen(const std::string& path) {
    try {
        // A store that does open is closed again on return, before the caller looks at the
        // outcome.
        auto prefs = Prefs::Open(path);
        return "opened";
    } catch (const PlatformError& e) {
        return std::string("threw: ") + e.what();
    }
}

// Whatever stands at the path and is not a store (a folder, a device, a file the process may not read
// or write, a name too long): Open fails with one line naming the problem and leaves everything as it
// was. Only a file whose contents are not a store is ever moved aside.
TEST_F(PrefsTest, WhatCannotBeOpenedIsAnErrorAndNothingIsRenamed) {
    const std::string validStore = [&] {
        const std::string source = PathOf("source/prefs.db");
        {
            auto prefs = Prefs::Open(source);
            prefs->SetInt("Level", 4);
        }
        // Read after the inner scope has closed the store, because only the main file is taken,
        // without any log beside it.
        return ReadBytes(source);
    }();
    fs::remove_all(PathOf("source"));
    ::chmod(dir_.c_str(), 0755);  // the unprivileged child must reach the case folders

    // Declared outside the cases because `make` starts the holder, but the lock has to last until
    // Open has been tried.
    std::unique_ptr<ExclusiveHolder> holder;
    struct Case {
        const char* name;
        // Returns the path instead of receiving it, since some cases use a device outside the case
        // folder.
        std::function<std::string(const fs::path& folder)> make;  // returns the store's path
        const char* fragment;                                     // the error names the problem
        // Set where the problem is a permission, which would not stop a test run by root.
        bool unprivileged = false;
    };
    const Case cases[] = {
        {"a folder with the player's files in it",
         [](const fs::path& folder) {
             fs::create_directories(folder / "prefs.db");
             WriteBytes((folder / "prefs.db" / "notes.txt").string(), "keep me");
             return (folder / "prefs.db").string();
         },
         "is a folder"},
        {"a link to a folder",
         [](const fs::path& folder) {
             fs::create_directories(folder / "target");
             fs::create_directory_symlink(folder / "target", folder / "prefs.db");
             return (folder / "prefs.db").string();
         },
         "is a folder"},
        {"a named pipe",
         [](const fs::path& folder) {
             // Opening a pipe for reading normally waits for a writer, so Open has to check the
             // kind of file first or this case would hang.
             const std::string path = (folder / "prefs.db").string();
             ::mkfifo(path.c_str(), 0600);
             return path;
         },
         "not a regular file"},
        {"/dev/null", [](const fs::path&) { return std::string("/dev/null"); }, "not a regular file"},
        {"/dev/full", [](const fs::path&) { return std::string("/dev/full"); }, "not a regular file"},
        {"a name of 100000 characters",
         [](const fs::path& folder) { return (folder / std::string(100000, 'n')).string(); }, "too long"},
        {"a valid store at a path longer than SQLite takes",
         [&](const fs::path& folder) {
             fs::path deep = folder;
             // Four names of 200 characters take the path past 800, while each single name is
             // short enough for common file systems.
             for (int i = 0; i < 4; ++i) deep /= std::string(200, static_cast<char>('a' + i));
             fs::create_directories(deep);
             WriteBytes((deep / "prefs.db").string(), validStore);
             return (deep / "prefs.db").string();
         },
         "too long"},
        {"a link to a valid store at a path longer than SQLite takes",
         [&](const fs::path& folder) {
             // The long path lies outside the case folder and is reached through a short link. The
             // path given is therefore not too long itself, and the failure comes only when the
             // link is followed.
             fs::path deep = dir_ / "deep";
             for (int i = 0; i < 4; ++i) deep /= std::string(200, static_cast<char>('a' + i));
             fs::create_directories(deep);
             WriteBytes((deep / "prefs.db").string(), validStore);
             fs::create_symlink(deep / "prefs.db", folder / "prefs.db");
             return (folder / "prefs.db").string();
         },
         "cannot open"},
        {"a valid store another process holds exclusively",
         [&](const fs::path& folder) {
             const std::string path = (folder / "prefs.db").string();
             WriteBytes(path, validStore);
             // Started after the file is written, as the holder needs a store to lock.
             holder = std::make_unique<ExclusiveHolder>(path);
             EXPECT_TRUE(holder->locked());
             return path;
         },
         "locked"},
        {"a file the process may not read",
         [](const fs::path& folder) {
             const std::string path = (folder / "prefs.db").string();
             WriteBytes(path, "the contents do not matter: the file cannot be read");
             ::chmod(path.c_str(), 0);
             return path;
         },
         "Permission denied", true},
        {"a valid store the process may not write",
         [&](const fs::path& folder) {
             const std::string path = (folder / "prefs.db").string();
             // Readable and valid, but not writable: it must be refused, not taken for damaged and
             // replaced.
             WriteBytes(path, validStore);
             ::chmod(path.c_str(), 0444);
             return path;
         },
         "Permission denied", true},
        {"a folder where the process may not create the store",
         [](const fs::path& folder) {
             // With mode 0555 the folder can be entered and listed, but no new name can be added
             // to it.
             fs::create_directories(folder / "locked");
             ::chmod((folder / "locked").c_str(), 0555);
             return (folder / "locked" / "prefs.db").string();
         },
         "cannot", true},
    };

    // Companions of a device would appear in /dev, outside the folder that the snapshots cover, so
    // they are checked by name.
    const char* const devCompanions[] = {"/dev/null-journal", "/dev/null-wal", "/dev/null-shm",
                                         "/dev/full-journal", "/dev/full-wal", "/dev/full-shm"};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / Key("case", index++);
        fs::create_directories(folder);
        ::chmod(folder.c_str(), 0777);  // writable for the unprivileged child: renaming would be possible
        const std::string path = c.make(folder);
        // Taken after `make`, so the comparison below shows only what Open did.
        const auto before = Snapshot(folder);
        const std::string outcome =
            c.unprivileged ? AsUnprivilegedProcess([&] { return TryOpen(path); }) : TryOpen(path);
        // rfind with position 0 can match at the very start only, which makes it a test for the
        // prefix. The printed text is cut because one path has 100000 characters.
        EXPECT_EQ(outcome.rfind("threw: ", 0), 0u) << outcome.substr(0, 300);
        EXPECT_NE(outcome.find(c.fragment), std::string::npos) << outcome.substr(0, 300);
        EXPECT_EQ(outcome.find('\n'), std::string::npos) << "one line";
        EXPECT_LT(outcome.size(), 1000u) << "a path of any length is shortened in the message";
        EXPECT_EQ(outcome.find("damaged"), std::string::npos) << outcome.substr(0, 300);
        EXPECT_TRUE(Snapshot(folder) == before) << "nothing created, renamed or changed";
        // Done after the second snapshot, so the folder is compared while the lock is still held;
        // the next case then starts without a holder.
        holder.reset();
        for (const char* companion : devCompanions) {
            EXPECT_FALSE(fs::exists(companion)) << companion;
            std::error_code ec;
            fs::remove(companion, ec);  // never leave one behind, whatever the code did
        }
        ::chmod((folder / "locked").c_str(), 0755);
    }
}

// The move aside stops at the first error that is not a name taken (here: the name with the suffix is
// longer than a file name may be) and says so; the damaged file stays where it is.
TEST_F(PrefsTest, MoveAsideStopsOnAnErrorThatIsNotANameTaken) {
    // The name has 250 characters and the suffix adds 10; 260 is over the usual limit of 255 for
    // one file name.
    const std::string path = PathOf(std::string(250, 'p'));  // fits, but not with ".corrupt-1"
    WriteBytes(path, "not a database");
    const std::string outcome = TryOpen(path);
    EXPECT_EQ(outcome.rfind("threw: ", 0), 0u) << outcome;
    EXPECT_NE(outcome.find("too long"), std::string::npos) << outcome;
    // That wording would mean the search went on through further numbers, none of which could fit.
    EXPECT_EQ(outcome.find("no free name"), std::string::npos) << outcome;
    EXPECT_EQ(ReadBytes(path), "not a database");
    // One entry in the folder: no fresh store, no moved file and no companions were left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// DeleteAll is committed once: keys written after it survive every later flush and a reopen, and keys
// written before it are gone for good.
TEST_F(PrefsTest, WritesAfterDeleteAllSurviveLaterFlushesAndAReopen) {
    const std::string path = PathOf("prefs.db");
    {
        auto prefs = Prefs::Open(path);
        prefs->SetInt("Old", 1);
        prefs->SetString("OldText", "x");
        prefs->Flush();
        prefs->DeleteAll();
        prefs->SetInt("First", 2);
        // Commits the clearing together with First. From here on the clearing is done and must not
        // be repeated.
        prefs->Flush();
        EXPECT_FALSE(prefs->HasPendingWrites());
        // A flush with nothing pending: if it cleared the table again, First would be missing
        // after the reopen.
        prefs->Flush();
        prefs->SetInt("Second", 3);
        prefs->Flush();
        prefs->SetFloat("Third", 4.5f);
        // Second and Third each get a flush of their own, so a clearing repeated by a later flush
        // would lose the keys committed before it.
        prefs->Flush();
    }
    LogCapture logs;
    auto prefs = Prefs::Open(path);
    EXPECT_EQ(Problems(logs), 0u) << logs.Text();
    EXPECT_EQ(prefs->GetInt("First"), 2);
    EXPECT_EQ(prefs->GetInt("Second"), 3);
    EXPECT_EQ(prefs->GetFloat("Third"), 4.5f);
    EXPECT_FALSE(prefs->HasKey("Old"));
    EXPECT_FALSE(prefs->HasKey("OldText"));
}

// A store whose every row is unreadable reads as empty, but DeleteAll still clears the rows on disk.
TEST_F(PrefsTest, DeleteAllClearsAStoreOfOnlyUnreadableRows) {
    const std::string path = PathOf("prefs.db");
    { auto prefs = Prefs::Open(path); }
    // The empty store made above supplies the table; an unknown kind and an integer without its
    // number are then its only rows.
    RunSql(path,
           "INSERT INTO prefs VALUES ('UnknownKind', 9, 1, NULL, NULL);"
           "INSERT INTO prefs VALUES ('IntWithText', 1, NULL, NULL, 'x');");
    {
        LogCapture logs;
        auto prefs = Prefs::Open(path);
        EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 2u) << logs.Text();
        // Skipping bad rows while loading is not a change to be written.
        EXPECT_FALSE(prefs->HasPendingWrites());
        prefs->DeleteAll();
        // There is no readable key to remove, but rows remain on disk, so the clearing must still
        // count as pending.
        EXPECT_TRUE(prefs->HasPendingWrites());
        prefs->Flush();
        EXPECT_FALSE(prefs->HasPendingWrites());
    }
    LogCapture logs;
    auto prefs = Prefs::Open(path);
    EXPECT_EQ(Problems(logs), 0u) << logs.Text();
    // Closes the store so that the count below is made on what was committed, through a connection
    // of its own. Asking Prefs would prove little, as unreadable rows look missing there.
    prefs.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM prefs", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 0);
    sqlite3_finalize(count);
    sqlite3_close(db);
}

TEST(PrefsDefaultPath, FollowsXdgThenHome) {
    // Remembers a variable and restores it when the test ends, so later tests see the original
    // environment. The optional tells a variable that was unset from one that was set to an empty
    // text.
    struct Env {
        const char* name;
        std::optional<std::string> saved;
        explicit Env(const char* n) : name(n) {
            if (const char* value = std::getenv(n)) saved = value;
        }
        ~Env() {
            if (saved)
                ::setenv(name, saved->c_str(), 1);
            else
                ::unsetenv(name);
        }
    } xdg("XDG_DATA_HOME"), home("HOME");

    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    ::setenv("HOME", "/home/someone", 1);
    // An absolute XDG_DATA_HOME wins over HOME.
    EXPECT_EQ(Prefs::DefaultPath(), "/data/xdg/strondel/prefs.db");
    ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    // A relative value counts as not set, so the result equals the one below with the variable
    // removed.
    EXPECT_EQ(Prefs::DefaultPath(), "/home/someone/.local/share/strondel/prefs.db");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Prefs::DefaultPath(), "/home/someone/.local/share/strondel/prefs.db");
    ::unsetenv("HOME");
    // With neither variable to build on, the store falls back to the working directory.
    EXPECT_EQ(Prefs::DefaultPath(), "./prefs.db");
}

// A store path is a file path, whatever it looks like: SQLite never reads it as an address with
// options (this one would make it an in-memory store that keeps nothing).
TEST_F(PrefsTest, APathThatLooksLikeAnSqliteAddressIsAFile) {
    // The odd name is used as a relative path, so the test moves into its temporary folder and has
    // to remember where it came from.
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    // Returns to the old folder even if a check fails, before the fixture is torn down.
    struct Back {
        fs::path to;
        ~Back() { fs::current_path(to); }
    } back{before};
    const std::string path = "file:x.db?mode=memory";
    // The temporary store is destroyed at the end of this statement, which commits the value
    // before the file is looked at.
    Prefs::Open(path)->SetInt("Level", 9);
    EXPECT_TRUE(fs::is_regular_file(dir_ / path));
    // An in-memory store would have forgotten the value, and the default -1 would come back.
    EXPECT_EQ(Prefs::Open(path)->GetInt("Level", -1), 9);
}

}  // namespace
}  // namespace platform
