// The store against other processes: one that holds its lock, and the death of the process writing it.

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/TempDirTest.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <variant>

#include "platform/base/LogCapture.h"
#include "platform/base/PlatformError.h"
#include "platform/store/Prefs.h"
#include "support/StrondelProcess.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string Key(std::string_view prefix, long long n) {
    std::string key(prefix);
    key += std::to_string(n);
    return key;
}

std::size_t Problems(const LogCapture& logs) {
    return logs.CountLevel(LogLevel::Warning) + logs.CountLevel(LogLevel::Error);
}

class PrefsDurability : public testsupport::TempDirTest {
protected:
    PrefsDurability() : TempDirTest("strondel-durability") {}
};

// Reads exactly `size` bytes; false at the end of the stream.
bool ReadFully(int fd, void* data, std::size_t size) {
    char* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = ::read(fd, at, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// Another process that takes the store's write lock and holds it until told to let go.
class Locker {
public:
    explicit Locker(const std::string& path) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            sqlite3* db = nullptr;
            char status = 'F';
            if (sqlite3_open(path.c_str(), &db) == SQLITE_OK && sqlite3_busy_timeout(db, 5000) == SQLITE_OK &&
                sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('locker', 1, 1, NULL, NULL);", nullptr,
                             nullptr, nullptr) == SQLITE_OK) {
                status = 'L';
            }
            if (::write(ready[1], &status, 1) != 1) ::_exit(1);
            char command = 0;
            ReadFully(release[0], &command, 1);  // blocks until the test lets go (or is gone)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char status = 0;
        locked_ = ReadFully(ready[0], &status, 1) && status == 'L';
        ::close(ready[0]);
    }
    ~Locker() { Release(); }
    bool locked() const { return locked_; }
    void Release() {
        if (release_ >= 0) {
            const char command = 'R';
            if (::write(release_, &command, 1) != 1) {
                // The child lets go when the pipe closes anyway.
            }
            ::close(release_);
            release_ = -1;
        }
        if (pid_ > 0) {
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        locked_ = false;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool locked_ = false;
};

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// While another process holds the store's lock, each frame's flush waits at most a few milliseconds,
// backs off instead of trying every frame, warns once and keeps the writes; once the lock is gone they
// are written within the longest back-off.
TEST_F(PrefsDurability, AFrameNeverWaitsLongOnAStoreLockedByAnotherProcess) {
    const std::string path = PathOf("prefs.db");
    auto prefs = Prefs::Open(path);
    prefs->SetInt("before", 1);
    prefs->Flush();

    LogCapture logs;
    Locker locker(path);
    ASSERT_TRUE(locker.locked());
    constexpr int kFrames = 600;  // ten seconds of frames
    double slowest = 0.0;
    double total = 0.0;
    for (int frame = 0; frame < kFrames; ++frame) {
        prefs->SetInt("frame", frame);
        const auto start = std::chrono::steady_clock::now();
        prefs->Flush();
        const double ms = MillisecondsSince(start);
        slowest = std::max(slowest, ms);
        total += ms;
    }
    std::printf(
        "[ figure   ] flush against a store locked by another process: slowest frame %.2f ms, "
        "mean %.3f ms over %d frames\n",
        slowest, total / kFrames, kFrames);
    EXPECT_LT(slowest, 100.0) << "a frame waited on the lock";
    EXPECT_LT(total, 300.0) << "the flush tried (and waited) on most frames instead of backing off";
    EXPECT_TRUE(prefs->HasPendingWrites());
    EXPECT_EQ(prefs->GetInt("frame"), kFrames - 1);
    EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 1u) << logs.Text();
    EXPECT_EQ(logs.CountLevel(LogLevel::Error), 0u) << logs.Text();
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "'" + path + "'")) << logs.Text();
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "locked")) << logs.Text();

    locker.Release();
    int frames = 0;
    while (prefs->HasPendingWrites() && frames < 1000) {
        prefs->Flush();
        ++frames;
    }
    EXPECT_LE(frames, 65) << "the back-off is at most about a second of frames";
    EXPECT_FALSE(prefs->HasPendingWrites());
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "saving works again")) << logs.Text();
    EXPECT_EQ(Prefs::Open(path)->GetInt("frame", -1), kFrames - 1);

    // Locked again later: warned again, once.
    Locker again(path);
    ASSERT_TRUE(again.locked());
    for (int frame = 0; frame < 100; ++frame) {
        prefs->SetInt("late", frame);
        prefs->Flush();
    }
    EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 2u) << logs.Text();
    again.Release();
    prefs->FlushBeforeQuit();
    EXPECT_FALSE(prefs->HasPendingWrites());
    EXPECT_EQ(Prefs::Open(path)->GetInt("late", -1), 99);
}

// The quit flush does not skip a try for the back-off: the frame after the lock is gone may still be
// waiting its turn, but the writes at quit are made at once.
TEST_F(PrefsDurability, TheQuitFlushTriesAtOnceWhatTheFramesPutOff) {
    const std::string path = PathOf("prefs.db");
    auto prefs = Prefs::Open(path);
    prefs->SetInt("before", 1);
    prefs->Flush();
    {
        Locker locker(path);
        ASSERT_TRUE(locker.locked());
        prefs->SetInt("quit", 7);
        prefs->Flush();
        EXPECT_TRUE(prefs->HasPendingWrites());
    }
    prefs->Flush();  // the first frame after a busy store is skipped
    EXPECT_TRUE(prefs->HasPendingWrites());
    prefs->FlushBeforeQuit();
    EXPECT_FALSE(prefs->HasPendingWrites());
    EXPECT_EQ(Prefs::Open(path)->GetInt("quit", -1), 7);
}

// Another copy of the game: a process that opens the store through Prefs and keeps it open until
// told to let go.
class SecondGame {
public:
    explicit SecondGame(const std::string& path) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            char status = 'F';
            std::unique_ptr<Prefs> prefs;
            try {
                prefs = Prefs::Open(path);
                status = 'O';
            } catch (const std::exception&) {}
            if (::write(ready[1], &status, 1) != 1) ::_exit(1);
            char command = 0;
            ReadFully(release[0], &command, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char status = 0;
        open_ = ReadFully(ready[0], &status, 1) && status == 'O';
        ::close(ready[0]);
    }
    ~SecondGame() {
        if (release_ >= 0) ::close(release_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    bool open() const { return open_; }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool open_ = false;
};

// Two copies of the game on one store would each save over the other's progress: the second is
// refused at start with one line naming the store, and gets it once the first has gone.
TEST_F(PrefsDurability, AStoreARunningGameHoldsIsRefusedToASecondProcess) {
    const std::string path = PathOf("prefs.db");
    Prefs::Open(path)->SetInt("Level", 4);
    {
        SecondGame first(path);
        ASSERT_TRUE(first.open());
        try {
            Prefs::Open(path);
            FAIL() << "a second copy opened the store";
        } catch (const PlatformError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("'" + path + "'"), std::string::npos) << message;
            EXPECT_NE(message.find("another running copy of the game"), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos);
        }
    }
    EXPECT_EQ(Prefs::Open(path)->GetInt("Level", -1), 4) << "free again once the first copy has gone";
}

// A store another program keeps locked past the quit flush: the changes wait in a file beside it,
// an error says so, and the next start stores them.
TEST_F(PrefsDurability, ChangesAStoreLockedAtQuitRefusesAreKeptBesideItAndStoredAtTheNextStart) {
    const std::string path = PathOf("prefs.db");
    LogCapture logs;
    {
        auto prefs = Prefs::Open(path);
        prefs->SetInt("Level", 28);
        prefs->Flush();
        Locker locker(path);
        ASSERT_TRUE(locker.locked());
        prefs->SetInt("Level", 156);
        prefs->SetFloat("Volume", -0.0f);
        prefs->SetString("Name", std::string("two\nlines\0and a nul", 20));
        prefs->DeleteKey("Missing");
        EXPECT_EQ(prefs->FlushBeforeQuit(), Prefs::QuitSave::KeptBeside);
        EXPECT_TRUE(fs::exists(path + ".unsaved"));
        prefs.reset();
    }
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "unsaved changes are kept in '" + path + ".unsaved'")) << logs.Text();
    EXPECT_FALSE(logs.Contains("they are lost")) << logs.Text();

    {
        auto prefs = Prefs::Open(path);
        EXPECT_EQ(prefs->GetInt("Level", -1), 156);
        EXPECT_TRUE(std::signbit(prefs->GetFloat("Volume", 1.0f)));
        EXPECT_EQ(prefs->GetString("Name"), std::string("two\nlines\0and a nul", 20));
        EXPECT_FALSE(prefs->HasPendingWrites()) << "stored at once";
    }
    EXPECT_FALSE(fs::exists(path + ".unsaved")) << "gone once stored";
    EXPECT_EQ(Prefs::Open(path)->GetInt("Level", -1), 156) << "in the store itself";
}

// A run whose store stays locked past its quit says so in its summary's error count and its exit
// code, and the next run starts from what it kept.
TEST_F(PrefsDurability, ARunWhoseStoreStaysLockedAtQuitFailsAndTheNextRunHasItsProgress) {
    const std::string path = PathOf("prefs.db");
    Prefs::Open(path)->SetInt("Level", 0);
    const std::string script = PathOf("script.json");
    std::ofstream(script) << R"([{"at": 0.1, "do": "setPref", "key": "Marker", "int": 7}])";
    Locker locker(path);
    ASSERT_TRUE(locker.locked());
    const testsupport::Outcome locked = testsupport::Strondel(
        "run --headless --seconds 0.5 --script " + script + " --prefs " + path + " --log-level off", dir_);
    locker.Release();
    EXPECT_EQ(locked.exitCode, 1) << locked.err;
    EXPECT_EQ(locked.out.find("\"errors\":0"), std::string::npos) << locked.out;
    EXPECT_NE(locked.err.find("could not be saved"), std::string::npos) << locked.err;

    const testsupport::Outcome next =
        testsupport::Strondel("run --headless --seconds 0.1 --prefs " + path + " --log-level off", dir_);
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_NE(next.out.find("\"Marker\":7"), std::string::npos) << next.out;
}

// A damaged file of kept changes is moved aside, never half-applied.
TEST_F(PrefsDurability, ADamagedFileOfKeptChangesIsMovedAsideUnread) {
    const std::string path = PathOf("prefs.db");
    Prefs::Open(path)->SetInt("Level", 3);
    {
        std::ofstream out(path + ".unsaved", std::ios::binary);
        out << "strondel unsaved changes 1\nI 5 3\nLevel100\nI 5 9";
    }
    LogCapture logs;
    EXPECT_EQ(Prefs::Open(path)->GetInt("Level", -1), 3);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "cannot be read")) << logs.Text();
    EXPECT_TRUE(fs::exists(path + ".unsaved.corrupt-1"));
    EXPECT_FALSE(fs::exists(path + ".unsaved"));
}

// ---- death at a random moment ----
//
// A SIGKILL leaves the files as the system calls made before it left them, so killing the writer just
// before its N-th file operation, for N drawn over every operation of a run, reaches every state a kill
// at any moment can leave. The writer goes through a VFS that counts those operations.

namespace killpoint {

sqlite3_vfs* g_real = nullptr;
long long g_calls = 0;
long long g_killAt = 0;  // 0: never
bool g_full = false;     // the disk is full: writes fail, the shared-memory file cannot grow

void Point() {
    if (++g_calls == g_killAt) ::kill(::getpid(), SIGKILL);
}

struct File {
    sqlite3_file base;
    sqlite3_file* real;
};
sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
const sqlite3_io_methods* M(sqlite3_file* file) { return Real(file)->pMethods; }

int Close(sqlite3_file* f) { return M(f)->xClose(Real(f)); }
int Read(sqlite3_file* f, void* data, int size, sqlite3_int64 offset) {
    return M(f)->xRead(Real(f), data, size, offset);
}
int Write(sqlite3_file* f, const void* data, int size, sqlite3_int64 offset) {
    Point();
    if (g_full) return SQLITE_FULL;
    return M(f)->xWrite(Real(f), data, size, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    Point();
    if (g_full) return SQLITE_FULL;
    return M(f)->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    Point();
    return M(f)->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return M(f)->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return M(f)->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return M(f)->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return M(f)->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return M(f)->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return M(f)->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return M(f)->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    if (g_full && extend) return SQLITE_IOERR_SHMSIZE;
    return M(f)->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    Point();
    return M(f)->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Point();
    M(f)->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    Point();
    return M(f)->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int size, void** out) {
    return M(f)->xFetch(Real(f), offset, size, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* data) { return M(f)->xUnfetch(Real(f), offset, data); }

const sqlite3_io_methods g_methods = {3,
                                      Close,
                                      Read,
                                      Write,
                                      Truncate,
                                      Sync,
                                      FileSize,
                                      Lock,
                                      Unlock,
                                      CheckReservedLock,
                                      FileControl,
                                      SectorSize,
                                      DeviceCharacteristics,
                                      ShmMap,
                                      ShmLock,
                                      ShmBarrier,
                                      ShmUnmap,
                                      Fetch,
                                      Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods && file->real->pMethods->iVersion >= 3 ? &g_methods : nullptr;
    return file->real->pMethods && !file->base.pMethods ? SQLITE_CANTOPEN : rc;
}
int Delete(sqlite3_vfs*, const char* name, int sync) {
    Point();
    return g_real->xDelete(g_real, name, sync);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_real->xFullPathname(g_real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void DlError(sqlite3_vfs*, int size, char* out) { g_real->xDlError(g_real, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return g_real->xDlSym(g_real, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { g_real->xDlClose(g_real, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return g_real->xRandomness(g_real, size, out); }
int Sleep(sqlite3_vfs*, int microseconds) { return g_real->xSleep(g_real, microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return g_real->xGetLastError(g_real, size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

sqlite3_vfs g_vfs;

// Makes the counting VFS the default one (in the writer process only).
void Install(long long killAt) {
    g_real = sqlite3_vfs_find(nullptr);
    g_calls = 0;
    g_killAt = killAt;
    g_vfs = sqlite3_vfs{};
    g_vfs.iVersion = 2;
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
    g_vfs.mxPathname = g_real->mxPathname;
    g_vfs.zName = "strondel-killpoint";
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPathname;
    g_vfs.xDlOpen = DlOpen;
    g_vfs.xDlError = DlError;
    g_vfs.xDlSym = DlSym;
    g_vfs.xDlClose = DlClose;
    g_vfs.xRandomness = Randomness;
    g_vfs.xSleep = Sleep;
    g_vfs.xCurrentTime = CurrentTime;
    g_vfs.xGetLastError = GetLastError;
    g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(&g_vfs, 1);
}

// Gives the default back to the real VFS.
void Uninstall() {
    sqlite3_vfs_unregister(&g_vfs);
    sqlite3_vfs_register(g_real, 1);
    g_full = false;
}

}  // namespace killpoint

// A disk found full at start: the game plays on with the stored values, says once that saving
// fails, leaves no half-made journal files beside the store, and saves once there is room again.
TEST_F(PrefsDurability, AStoreOnAFullDiskAtStartIsReadAndSavedOnceThereIsRoom) {
    const std::string path = PathOf("prefs.db");
    Prefs::Open(path)->SetInt("Level", 5);
    ASSERT_FALSE(fs::exists(path + "-wal"));
    killpoint::Install(0);
    struct Restore {
        ~Restore() { killpoint::Uninstall(); }
    } restore;
    killpoint::g_full = true;
    LogCapture logs;
    std::unique_ptr<Prefs> prefs;
    ASSERT_NO_THROW(prefs = Prefs::Open(path)) << logs.Text();
    EXPECT_EQ(prefs->GetInt("Level", -1), 5) << "the stored values are read";
    EXPECT_FALSE(fs::exists(path + "-wal")) << "nothing half-made is left beside it";
    EXPECT_FALSE(fs::exists(path + "-shm"));
    EXPECT_FALSE(fs::exists(path + ".corrupt-1")) << "an I/O error never moves a good store aside";
    prefs->SetInt("Level", 6);
    for (int frame = 0; frame < 100; ++frame) prefs->Flush();
    EXPECT_TRUE(prefs->HasPendingWrites());
    EXPECT_EQ(logs.CountLevel(LogLevel::Error), 1u) << "said once: " << logs.Text();

    killpoint::g_full = false;
    for (int frame = 0; frame < 200 && prefs->HasPendingWrites(); ++frame) prefs->Flush();
    EXPECT_FALSE(prefs->HasPendingWrites());
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "saving works again")) << logs.Text();
    prefs.reset();
    EXPECT_EQ(Prefs::Open(path)->GetInt("Level", -1), 6);
}

using Value = std::variant<int, float, std::string>;
using Model = std::map<std::string, Value>;

constexpr int kSteps = 150;
constexpr int kFloatKeys = 13;

// One frame's writes, made to the store and to the model of what it should hold. Long strings spill
// into overflow pages, so the log grows past the automatic checkpoint during a run.
void Step(int i, Prefs* prefs, Model* model) {
    auto setInt = [&](const std::string& key, int value) {
        if (prefs) prefs->SetInt(key, value);
        if (model) (*model)[key] = value;
    };
    setInt(Key("k", i), i);
    setInt("counter", i);
    const std::string floatKey = Key("f", i % kFloatKeys);
    if (prefs) prefs->SetFloat(floatKey, static_cast<float>(i) * 0.5f);
    if (model) (*model)[floatKey] = static_cast<float>(i) * 0.5f;
    const std::string padding(12000 + static_cast<std::size_t>(i % 7) * 1500, static_cast<char>('a' + i % 26));
    if (prefs) prefs->SetString("padding", padding);
    if (model) (*model)["padding"] = padding;
    if (i % 5 == 4) {
        if (prefs) prefs->DeleteKey(Key("k", i - 3));
        if (model) model->erase(Key("k", i - 3));
    }
    if (i % 60 == 59) {
        if (prefs) prefs->DeleteAll();
        if (model) model->clear();
        setInt("counter", i);
        setInt("afterReset", i);
    }
}

// The state the store must hold once step `last` has been flushed (nothing for -1).
Model Expected(int last) {
    Model model;
    for (int i = 0; i <= last; ++i) Step(i, nullptr, &model);
    return model;
}

// Differences between the store and the model, over every key a run can write.
int Differences(const Prefs& prefs, const Model& model) {
    std::vector<std::string> keys = {"counter", "padding", "afterReset"};
    for (int i = 0; i < kSteps; ++i) keys.push_back(Key("k", i));
    for (int i = 0; i < kFloatKeys; ++i) keys.push_back(Key("f", i));
    int wrong = 0;
    for (const std::string& key : keys) {
        auto it = model.find(key);
        if (it == model.end()) {
            wrong += prefs.HasKey(key);
        } else if (const int* number = std::get_if<int>(&it->second)) {
            wrong += prefs.GetInt(key, ~*number) != *number;
        } else if (const float* real = std::get_if<float>(&it->second)) {
            wrong += std::bit_cast<std::uint32_t>(prefs.GetFloat(key, -1.0f)) != std::bit_cast<std::uint32_t>(*real);
        } else {
            wrong += prefs.GetString(key, "missing") != std::get<std::string>(it->second);
        }
    }
    return wrong;
}

struct Record {
    std::int32_t kind;  // kFlushed: step `value` is on disk; kCalls: the run made `value` file operations
    std::int64_t value;
};
constexpr std::int32_t kFlushed = 1;
constexpr std::int32_t kCalls = 2;

struct WriterRun {
    bool killed = false;
    int lastFlushed = -1;
    long long calls = 0;
};

// A writer process that runs every step through Prefs, flushing after each, killed (SIGKILL) just
// before its `killAt`-th file operation (0: never).
WriterRun RunWriter(const std::string& path, long long killAt) {
    WriterRun run;
    int fds[2];
    if (::pipe(fds) != 0) return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        killpoint::Install(killAt);
        int status = 0;
        try {
            auto prefs = Prefs::Open(path);
            for (int i = 0; i < kSteps && status == 0; ++i) {
                Step(i, prefs.get(), nullptr);
                prefs->Flush();
                const Record record{kFlushed, i};
                if (prefs->HasPendingWrites()) {
                    status = 3;
                } else if (::write(fds[1], &record, sizeof record) != static_cast<ssize_t>(sizeof record)) {
                    status = 4;
                }
            }
        } catch (...) {
            status = 2;
        }
        const Record calls{kCalls, killpoint::g_calls};
        if (::write(fds[1], &calls, sizeof calls) != static_cast<ssize_t>(sizeof calls)) status = 4;
        ::_exit(status);
    }
    ::close(fds[1]);
    Record record;
    while (ReadFully(fds[0], &record, sizeof record)) {
        if (record.kind == kFlushed) run.lastFlushed = static_cast<int>(record.value);
        if (record.kind == kCalls) run.calls = record.value;
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!run.killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) run.calls = -1;
    return run;
}

int KillCount() {
    const char* text = std::getenv("STRONDEL_PREFS_KILLS");
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : 20;
}

// Killed at random moments, the writer leaves each time a store that opens without a word (never moved
// aside) and holds everything flushed before the kill, with the last transaction whole or absent.
// STRONDEL_PREFS_KILLS sets the number of kills (scripts/prefs-figures runs 200).
TEST_F(PrefsDurability, AWriterKilledAtRandomMomentsLosesNothingItFlushed) {
    const WriterRun calibration = RunWriter(PathOf("calibration/prefs.db"), 0);
    ASSERT_FALSE(calibration.killed);
    ASSERT_EQ(calibration.lastFlushed, kSteps - 1);
    ASSERT_GT(calibration.calls, kSteps);
    {
        LogCapture logs;
        auto prefs = Prefs::Open(PathOf("calibration/prefs.db"));
        EXPECT_EQ(Problems(logs), 0u) << logs.Text();
        EXPECT_EQ(Differences(*prefs, Expected(kSteps - 1)), 0);
    }

    const int kills = KillCount();
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<long long> moment(1, calibration.calls);
    int opened = 0;
    int movedAside = 0;
    int lost = 0;
    int midRun = 0;
    for (int k = 0; k < kills; ++k) {
        const long long killAt = moment(random);
        SCOPED_TRACE("killed before file operation " + std::to_string(killAt) + " of " +
                     std::to_string(calibration.calls));
        const std::string path = PathOf(Key("kill", k) + "/prefs.db");
        const WriterRun run = RunWriter(path, killAt);
        ASSERT_TRUE(run.killed);
        midRun += run.lastFlushed >= 0 && run.lastFlushed < kSteps - 1;

        LogCapture logs;
        auto prefs = Prefs::Open(path);
        EXPECT_EQ(Problems(logs), 0u) << logs.Text();
        const bool aside = fs::exists(path + ".corrupt-1");
        EXPECT_FALSE(aside);
        movedAside += aside;
        opened += Problems(logs) == 0 && !aside;
        // The step after the last one reported may have committed before the kill.
        const int counter = prefs->GetInt("counter", -1);
        EXPECT_GE(counter, run.lastFlushed);
        EXPECT_LE(counter, run.lastFlushed + 1);
        const int wrong = Differences(*prefs, Expected(std::max(counter, run.lastFlushed)));
        EXPECT_EQ(wrong, 0);
        lost += wrong != 0 || counter < run.lastFlushed;
        prefs.reset();
        fs::remove_all(fs::path(path).parent_path());
    }
    EXPECT_GT(midRun, kills / 2) << "most kills land while the writer is flushing its steps";
    std::printf(
        "[ figure   ] %d kills at random moments (of %lld file operations per run): %d stores opened "
        "as they were, %d moved aside, %d with a flushed value lost\n",
        kills, calibration.calls, opened, movedAside, lost);
}

}  // namespace
}  // namespace platform
