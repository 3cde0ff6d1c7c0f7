#include "platform/store/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/LogCapture.h"
#include "platform/base/PlatformError.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on a database file directly, as another program (or an older build) would.
void RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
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

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

std::size_t Problems(const LogCapture& logs) {
    return logs.CountLevel(LogLevel::Warning) + logs.CountLevel(LogLevel::Error);
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string base = ::testing::TempDir();
        if (base.empty() || base.back() != '/') base += '/';
        std::string pattern = base + "strondel-prefs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "mkdtemp: " << std::strerror(errno);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(PrefsTest, ValuesSurviveCloseAndReopen) {
    const std::string path = PathOf("nested/deeper/prefs.db");  // parent folders do not exist yet
    const float floats[] = {0.1f,
                            1.0f / 3.0f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    const std::string bytes("a\0b\xff", 4);
    {
        auto prefs = Prefs::Open(path);
        EXPECT_EQ(prefs->Path(), path);
        EXPECT_FALSE(prefs->HasPendingWrites());
        prefs->SetInt("Level", 7);
        prefs->SetInt("Lowest", INT_MIN);
        prefs->SetInt("Highest", INT_MAX);
        for (std::size_t i = 0; i < std::size(floats); ++i) prefs->SetFloat(Key("f", i), floats[i]);
        prefs->SetString("LevelList", R"({"levels":[0,1,2,3]})");
        prefs->SetString("Bytes", bytes);
        prefs->SetString("Empty", "");
        prefs->SetInt("Doomed", 1);
        EXPECT_TRUE(prefs->HasPendingWrites());
        prefs->Flush();
        EXPECT_FALSE(prefs->HasPendingWrites());

        prefs->SetInt("Level", 7);  // the value it holds: nothing changes
        prefs->DeleteKey("NeverStored");
        EXPECT_FALSE(prefs->HasPendingWrites());

        // Not flushed: the destructor commits these.
        prefs->DeleteKey("Doomed");
        prefs->SetInt("Level", 8);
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
            EXPECT_EQ(Bits(prefs->GetFloat(Key("f", i), 42.0f)), Bits(floats[i])) << "float #" << i;
        }
        EXPECT_EQ(prefs->GetString("LevelList"), R"({"levels":[0,1,2,3]})");
        EXPECT_EQ(prefs->GetString("Bytes"), bytes);
        EXPECT_TRUE(prefs->HasKey("Empty"));
        EXPECT_EQ(prefs->GetString("Empty", "default"), "");
        EXPECT_FALSE(prefs->HasKey("Doomed"));
        EXPECT_EQ(prefs->GetInt("Doomed", -5), -5);
        EXPECT_EQ(prefs->GetInt("Missing"), 0);
        EXPECT_EQ(prefs->GetFloat("Missing"), 0.0f);
        EXPECT_EQ(prefs->GetString("Missing"), "");
        EXPECT_EQ(prefs->GetString("Missing", "dflt"), "dflt");
        EXPECT_FALSE(prefs->HasPendingWrites());

        prefs->DeleteAll();
        EXPECT_FALSE(prefs->HasKey("Level"));
        EXPECT_FALSE(prefs->HasKey("LevelList"));
        prefs->SetInt("AfterDeleteAll", 3);
    }
    {
        auto prefs = Prefs::Open(path);
        EXPECT_EQ(prefs->GetInt("AfterDeleteAll"), 3);
        for (const char* key : {"Level", "Lowest", "LevelList", "Bytes", "Empty", "f0"}) {
            EXPECT_FALSE(prefs->HasKey(key)) << key;
        }
    }
}

TEST_F(PrefsTest, KindsAreKeptApart) {
    const std::string path = PathOf("prefs.db");
    {
        auto prefs = Prefs::Open(path);
        prefs->SetInt("k", 5);
        EXPECT_EQ(prefs->GetFloat("k", 1.5f), 1.5f);
        EXPECT_EQ(prefs->GetString("k", "d"), "d");
        EXPECT_EQ(prefs->GetInt("k"), 5);
        prefs->SetFloat("k", 2.5f);  // replaces the integer
        EXPECT_EQ(prefs->GetInt("k", -1), -1);
        EXPECT_EQ(prefs->GetFloat("k"), 2.5f);

        prefs->SetString("s", "text");
        EXPECT_EQ(prefs->GetInt("s", 9), 9);
        EXPECT_EQ(prefs->GetFloat("s", 9.5f), 9.5f);
        prefs->Flush();
        prefs->SetInt("s", 4);  // replaces the string, committed by the destructor
        EXPECT_EQ(prefs->GetString("s", "d"), "d");
        EXPECT_TRUE(prefs->HasKey("s"));
    }
    auto prefs = Prefs::Open(path);
    EXPECT_EQ(prefs->GetFloat("k"), 2.5f);
    EXPECT_EQ(prefs->GetInt("k", -1), -1);
    EXPECT_EQ(prefs->GetInt("s"), 4);
    EXPECT_EQ(prefs->GetString("s", "d"), "d");
}

// Every way a file at the store's path can fail to be a store: each is moved aside untouched, with a
// warning naming both paths, and a working fresh store takes its place.
TEST_F(PrefsTest, DamagedStoreIsMovedAsideAndAFreshOneStarts) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        {"short text", [](const std::string& path) { WriteBytes(path, "this is not a database\n"); }},
        {"garbage bytes",
         [](const std::string& path) {
             std::string bytes(8192, '\0');
             std::uint32_t state = 12345;
             for (char& byte : bytes) {
                 state = state * 1664525u + 1013904223u;
                 byte = static_cast<char>(state >> 24);
             }
             WriteBytes(path, bytes);
             WriteBytes(path + "-wal", "stale wal of the damaged file");
         }},
        {"SQLite file of another program",
         [](const std::string& path) {
             RunSql(path, "CREATE TABLE settings (name TEXT, value TEXT); INSERT INTO settings VALUES ('a', 'b');");
         }},
        {"table prefs with another layout",
         [](const std::string& path) {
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
             for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
             WriteBytes(path, bytes);
         }},
    };

    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf(Key("case", index++) + "/prefs.db");
        fs::create_directories(fs::path(path).parent_path());
        c.make(path);
        const std::string original = ReadBytes(path);
        ASSERT_FALSE(original.empty());
        const std::string originalWal = fs::exists(path + "-wal") ? ReadBytes(path + "-wal") : "";
        // A name already taken is skipped, never overwritten.
        WriteBytes(path + ".corrupt-1", "an earlier damaged store");
        const std::string aside = path + ".corrupt-2";
        {
            LogCapture logs;
            auto prefs = Prefs::Open(path);
            ASSERT_NE(prefs, nullptr);
            EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 1u) << logs.Text();
            EXPECT_TRUE(std::any_of(logs.Lines().begin(), logs.Lines().end(), [&](const LogLine& line) {
                return line.level == LogLevel::Warning && line.text.find("'" + path + "'") != std::string::npos &&
                       line.text.find("'" + aside + "'") != std::string::npos;
            })) << logs.Text();
            EXPECT_EQ(ReadBytes(path + ".corrupt-1"), "an earlier damaged store");
            EXPECT_EQ(ReadBytes(aside), original);
            if (!originalWal.empty()) {
                EXPECT_EQ(ReadBytes(aside + "-wal"), originalWal);
            }
            EXPECT_FALSE(prefs->HasKey("Level"));
            EXPECT_FALSE(prefs->HasKey("key0"));
            prefs->SetInt("Fresh", 11);
        }
        LogCapture logs;
        auto prefs = Prefs::Open(path);
        EXPECT_EQ(Problems(logs), 0u) << logs.Text();
        EXPECT_EQ(prefs->GetInt("Fresh"), 11);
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
        EXPECT_EQ(logs.CountLevel(LogLevel::Warning), std::size(bad)) << logs.Text();
        for (const char* key : bad) {
            EXPECT_TRUE(logs.Contains(LogLevel::Warning, std::string("'") + key + "'")) << key;
            EXPECT_FALSE(prefs->HasKey(key)) << key;
            EXPECT_EQ(prefs->GetInt(key, -1), -1) << key;
            EXPECT_EQ(prefs->GetFloat(key, -1.0f), -1.0f) << key;
            EXPECT_EQ(prefs->GetString(key, "d"), "d") << key;
        }
        EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
        EXPECT_EQ(prefs->GetInt("Good"), 1);
        EXPECT_EQ(prefs->GetFloat("GoodFloat"), 0.25f);
        prefs->DeleteKey("UnknownKind");
        EXPECT_TRUE(prefs->HasPendingWrites());
        prefs->SetInt("IntWithText", 3);
    }
    LogCapture logs;
    auto prefs = Prefs::Open(path);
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
        int status = 0;
        try {
            auto prefs = Prefs::Open(path);
            std::string padding;
            for (int i = 0; i < 10000000 && status == 0; ++i) {
                prefs->SetInt(Key("k", i), i);
                prefs->SetInt("counter", i);
                for (int g = 0; g < kGroupSize; ++g) prefs->SetInt(Key("g", g), i);
                // Overflow pages make the log grow so that checkpoints happen while the child runs.
                padding.assign(1500 + static_cast<std::size_t>(i % 1000), static_cast<char>('a' + i % 26));
                prefs->SetString("padding", padding);
                // -(i + 1): flush i starts (the parent kills on one of these, so the kill lands inside
                // a commit); i: flush i has committed.
                const int starting = -(i + 1);
                if (::write(fds[1], &starting, sizeof starting) != static_cast<ssize_t>(sizeof starting)) status = 4;
                prefs->Flush();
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
    for (;;) {
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // EOF: the child is gone
        pending.append(buffer, static_cast<std::size_t>(got));
        while (pending.size() >= sizeof(int)) {
            int value;
            std::memcpy(&value, pending.data(), sizeof value);
            pending.erase(0, sizeof value);
            if (value >= 0) {
                reported.push_back(value);
            } else if (!killed && -value - 1 >= kCommitsBeforeKill) {
                ASSERT_EQ(::kill(child, SIGKILL), 0);
                killed = true;
            }
        }
    }
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    reaper.pid = -1;
    ASSERT_TRUE(killed) << "the child stopped early, exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_GE(reported.size(), static_cast<std::size_t>(kCommitsBeforeKill));
    for (std::size_t i = 0; i < reported.size(); ++i) ASSERT_EQ(reported[i], static_cast<int>(i));
    const int last = reported.back();

    LogCapture logs;
    auto prefs = Prefs::Open(path);
    EXPECT_EQ(Problems(logs), 0u) << logs.Text();
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    // The child may have committed one more transaction than it could report.
    const int counter = prefs->GetInt("counter", -1);
    EXPECT_GE(counter, last);
    EXPECT_LE(counter, last + 1);
    int wrong = 0;
    for (int i = 0; i <= counter; ++i) wrong += prefs->GetInt(Key("k", i), -1) != i;
    EXPECT_EQ(wrong, 0);
    int torn = 0;
    for (int g = 0; g < kGroupSize; ++g) torn += prefs->GetInt(Key("g", g), -1) != counter;
    EXPECT_EQ(torn, 0);
    EXPECT_FALSE(prefs->HasKey(Key("k", counter + 1)));
    const std::string padding = prefs->GetString("padding");
    const std::string expected(1500 + static_cast<std::size_t>(counter % 1000), static_cast<char>('a' + counter % 26));
    EXPECT_TRUE(padding == expected) << "padding of " << padding.size() << " '" << padding.substr(0, 1)
                                     << "', expected " << expected.size() << " '" << expected[0] << "'";
}

TEST_F(PrefsTest, MemoryStoreKeepsNothing) {
    {
        auto first = Prefs::InMemory();
        auto second = Prefs::Open(":memory:");
        EXPECT_EQ(first->Path(), ":memory:");
        first->SetInt("k", 1);
        first->SetString("s", "x");
        first->Flush();
        EXPECT_FALSE(first->HasPendingWrites());
        EXPECT_EQ(first->GetInt("k"), 1);
        EXPECT_FALSE(second->HasKey("k"));

        Prefs::SetCurrent(first.get());
        EXPECT_EQ(Prefs::Current(), first.get());
    }
    EXPECT_EQ(Prefs::Current(), nullptr);  // a destroyed store is no longer current
    auto again = Prefs::InMemory();
    EXPECT_FALSE(again->HasKey("k"));
    EXPECT_FALSE(again->HasKey("s"));
    EXPECT_FALSE(fs::exists(":memory:"));
}

TEST_F(PrefsTest, OpenThrowsOnlyWhenNoStoreCanBeHad) {
    WriteBytes(PathOf("file"), "a regular file where a folder should be");
    EXPECT_THROW(Prefs::Open(PathOf("file/prefs.db")), PlatformError);
    EXPECT_THROW(Prefs::Open(""), PlatformError);
}

TEST(PrefsDefaultPath, FollowsXdgThenHome) {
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
    EXPECT_EQ(Prefs::DefaultPath(), "/data/xdg/strondel/prefs.db");
    ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(Prefs::DefaultPath(), "/home/someone/.local/share/strondel/prefs.db");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Prefs::DefaultPath(), "/home/someone/.local/share/strondel/prefs.db");
    ::unsetenv("HOME");
    EXPECT_EQ(Prefs::DefaultPath(), "./prefs.db");
}

}  // namespace
}  // namespace platform
