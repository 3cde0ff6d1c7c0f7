#include "platform/store/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/PlatformError.h"
#include "platform/store/internal/MoveAside.h"
#include "platform/store/internal/StoreConnection.h"
#include "platform/store/internal/StoreText.h"

namespace platform {

using namespace prefs_internal;

namespace {

// The stored layout. `kind` says which one of the three value columns holds the value.
constexpr int kKindInt = 1;
constexpr int kKindFloat = 2;
constexpr int kKindString = 3;
constexpr const char* kMemoryPath = ":memory:";

// After a flush found the store locked, the next 1, 2, 4, ... (at most this many) flushes are skipped:
// a lock held for long costs a short try about once a second of frames.
constexpr int kMaxBackoffFlushes = 64;

// Creates the store in an empty database (user_version = kSchemaVersion).
constexpr const char* kCreateSql =
    "BEGIN IMMEDIATE; "
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL, "
    "int_value INTEGER, "
    "real_value REAL, "
    "text_value TEXT"
    ") WITHOUT ROWID; "
    "PRAGMA user_version = 1; "
    "COMMIT;";
static_assert(kSchemaVersion == 1, "kCreateSql writes the schema version");
// A float is stored as REAL. The bit pattern goes to int_value instead when REAL cannot carry it
// exactly: NaN (SQLite stores a NaN REAL as NULL) and -0 (kept apart from +0 on purpose).
constexpr const char* kUpsertSql =
    "INSERT OR REPLACE INTO prefs (key, kind, int_value, real_value, text_value) VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* kDeleteOneSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
constexpr const char* kSelectAllSql = "SELECT key, kind, int_value, real_value, text_value FROM prefs";

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

using Value = std::variant<int, float, std::string>;
using ValueMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// A store that cannot be written for now (no room, a failing write): it may still be read.
bool IsDiskFailure(int rc) { return (rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR; }

bool IsFloatBitsOnly(float value) { return std::isnan(value) || (value == 0.0f && std::signbit(value)); }

bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

[[noreturn]] void CannotOpen(const std::string& path, const std::string& why) {
    throw PlatformError("Preferences store " + Quote(path) + " cannot be opened: " + why);
}

// The folder the store's companion files are created in must take new files.
void CheckFolder(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        CannotOpen(path, "cannot create files in its folder " + Quote(folder) + ": " + std::strerror(errno));
    }
}

// Only a regular file the process may read and write, or a path where one can be created, is a store:
// anything else is refused here, before SQLite touches it (SQLite would create its companion files
// beside a device, and report a folder or a missing permission as a file it cannot open). Creates
// missing parent folders. True when a file stands at `path`.
bool CheckPath(const std::string& path) {
    if (path.back() == '/') CannotOpen(path, "the path names a folder, not a file");
    std::error_code ec;
    const std::size_t length = std::filesystem::absolute(path, ec).string().size();
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const std::size_t limit = vfs ? static_cast<std::size_t>(vfs->mxPathname) : 512;
    if (ec || length >= limit) {
        CannotOpen(path, "the path is too long (" + std::to_string(length) + " characters; SQLite takes at most " +
                             std::to_string(limit - 1) + ")");
    }
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) CannotOpen(path, "it is a folder, not a file");
        if (!S_ISREG(st.st_mode)) CannotOpen(path, "it is not a regular file (a device, a pipe or a socket)");
        if (::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) != 0) {
            CannotOpen(path, std::string("it cannot be read and written: ") + std::strerror(errno));
        }
        CheckFolder(path);
        return true;
    }
    if (errno != ENOENT) CannotOpen(path, std::strerror(errno));
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) CannotOpen(path, "cannot create its folder " + Quote(parent.string()) + ": " + ec.message());
    CheckFolder(path);
    return false;
}

// The companion files standing beside the store now.
std::vector<std::string> CompanionsOf(const std::string& path) {
    std::vector<std::string> found;
    for (const char* suffix : kCompanions) {
        struct stat st;
        if (::lstat((path + suffix).c_str(), &st) == 0) found.emplace_back(suffix);
    }
    return found;
}

// Removes the companions a failed open made (an empty -wal, a stub -shm), never those found before.
void RemoveNewCompanions(const std::string& path, const std::vector<std::string>& before) {
    for (const char* suffix : kCompanions) {
        if (std::find(before.begin(), before.end(), suffix) == before.end()) ::unlink((path + suffix).c_str());
    }
}

// Held while a store is open, so two copies of the game never play on one store (the last to save
// would silently undo the other's progress). An flock on a file beside the store: released by the
// system when the process ends however it ends, and shared by the stores one process opens on the
// same path (a test may open its store twice).
class StoreLock {
public:
    static std::shared_ptr<StoreLock> Acquire(const std::string& storePath) {
        static std::map<std::string, std::weak_ptr<StoreLock>> held;
        const std::string lockPath = storePath + ".lock";
        std::error_code ec;
        const std::string key = std::filesystem::absolute(lockPath, ec).lexically_normal().string();
        if (auto it = held.find(key); it != held.end()) {
            if (std::shared_ptr<StoreLock> lock = it->second.lock()) return lock;
        }
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            CannotOpen(storePath, "cannot create its lock file " + Quote(lockPath) + ": " + std::strerror(errno));
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) {
                CannotOpen(storePath,
                           "another running copy of the game is using it (it holds " + Quote(lockPath) + ")");
            }
            CannotOpen(storePath, "cannot lock " + Quote(lockPath) + ": " + std::strerror(error));
        }
        auto lock = std::shared_ptr<StoreLock>(new StoreLock(fd));
        held[key] = lock;
        return lock;
    }
    ~StoreLock() { ::close(fd_); }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    explicit StoreLock(int fd) : fd_(fd) {}
    int fd_;
};

// Writes that could not reach the store at quit are kept in a file beside it, merged into the store at
// the next start. One record per change: "<op> <key bytes> <value bytes>\n<key><value>\n", op A (every
// key deleted; written first), X (key deleted), I (decimal int), F (float bits, 8 hex digits), S (text).
constexpr const char* kUnsavedHeader = "strondel unsaved changes 1\n";

std::string UnsavedPathOf(const std::string& path) { return path + ".unsaved"; }

void AppendRecord(std::string& out, char op, std::string_view key, std::string_view value) {
    out += op;
    out += ' ' + std::to_string(key.size()) + ' ' + std::to_string(value.size()) + '\n';
    out += key;
    out += value;
    out += '\n';
}

// Writes `bytes` to `path` so that a crash leaves either the old file or the whole new one.
bool WriteWhole(const std::string& path, const std::string& bytes, std::string& error) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::strerror(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// One change read back from the file beside the store.
struct UnsavedChange {
    char op = 0;
    std::string key;
    Value value;
};

// The changes of a file written by AppendRecord, or nullopt (with `problem`) when it is damaged.
std::optional<std::vector<UnsavedChange>> ParseUnsaved(const std::string& bytes, std::string& problem) {
    const std::string_view header = kUnsavedHeader;
    if (bytes.compare(0, header.size(), header) != 0) {
        problem = "it does not start with its header";
        return std::nullopt;
    }
    std::vector<UnsavedChange> changes;
    std::size_t at = header.size();
    auto number = [&](char end, std::size_t& value) {
        const std::size_t start = at;
        value = 0;
        while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && at - start < 10) {
            value = value * 10 + static_cast<std::size_t>(bytes[at++] - '0');
        }
        return at > start && at < bytes.size() && bytes[at++] == end;
    };
    while (at < bytes.size()) {
        UnsavedChange change;
        change.op = bytes[at++];
        std::size_t keySize = 0, valueSize = 0;
        if (std::string_view("AXIFS").find(change.op) == std::string_view::npos || at >= bytes.size() ||
            bytes[at++] != ' ' || !number(' ', keySize) || !number('\n', valueSize) ||
            bytes.size() - at < keySize + valueSize + 1 || bytes[at + keySize + valueSize] != '\n') {
            problem = "a change is cut short or malformed at byte " + std::to_string(at);
            return std::nullopt;
        }
        change.key = bytes.substr(at, keySize);
        const std::string value = bytes.substr(at + keySize, valueSize);
        at += keySize + valueSize + 1;
        char* end = nullptr;
        errno = 0;
        if (change.op == 'I') {
            const long long n = std::strtoll(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || errno != 0 || n < std::numeric_limits<int>::min() ||
                n > std::numeric_limits<int>::max()) {
                problem = "key " + Quote(change.key) + " has no 32-bit integer";
                return std::nullopt;
            }
            change.value = static_cast<int>(n);
        } else if (change.op == 'F') {
            const unsigned long long bits = std::strtoull(value.c_str(), &end, 16);
            if (value.size() != 8 || *end != '\0' || errno != 0) {
                problem = "key " + Quote(change.key) + " has no float";
                return std::nullopt;
            }
            change.value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        } else {
            change.value = value;
        }
        changes.push_back(std::move(change));
    }
    return changes;
}

}  // namespace

struct Prefs::Impl {
    explicit Impl(std::string storePath) : connection(std::move(storePath)), path(connection.path) {}

    Connection connection;  // declared first, so closed after the statements are finalized
    const std::string& path;
    Statement begin;
    Statement commit;
    Statement rollback;
    Statement upsert;
    Statement deleteOne;
    Statement deleteAll;

    ValueMap values;
    KeySet dirty;       // keys written or deleted since the last flush; memory holds what to store
    KeySet unreadable;  // keys whose stored row could not be read: missing in memory, present on disk
    bool deleteAllPending = false;
    bool flushFailing = false;  // an error was logged; cleared by the next flush that succeeds
    bool lockWarned = false;    // the store was found locked; cleared by the next flush that succeeds
    int backoff = 0;            // flushes skipped after the last one that found the store locked
    int skipFlushes = 0;        // flushes still to skip
    std::shared_ptr<StoreLock> lock;
    bool unsavedBeside = false;  // changes kept beside the store are in memory; deleted once stored
    bool keptAtQuit = false;     // every pending write is in that file already

    sqlite3* db() const { return connection.db.get(); }
    std::string Error(int rc) const { return connection.Error(rc); }
    Failure Fail(int rc, std::string_view what, std::string& reason) { return connection.Fail(rc, what, reason); }
    Statement Prepare(const char* sql, int& rc) { return connection.Prepare(sql, rc); }

    // Opens the database for reading and writing, checks that it is a preferences store (or empty),
    // switches it to WAL and loads every row.
    Failure Load(std::string& reason) {
        if (Failure failure = Attach(reason); failure != Failure::None) return failure;
        if (Failure failure = LoadRows(reason); failure != Failure::None) return failure;
        sqlite3_db_config(db(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return Failure::None;
    }

    // Opens the database for reading and writing, checks it, switches it to WAL and prepares the
    // statements; reads no rows.
    Failure Attach(std::string& reason) {
        for (Statement* statement : {&begin, &commit, &rollback, &upsert, &deleteOne, &deleteAll}) statement->reset();
        int rc = connection.Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (rc != SQLITE_OK) return Fail(rc, "cannot open", reason);
        if (path != kMemoryPath && sqlite3_db_readonly(db(), "main") == 1) {
            reason = "it can only be opened for reading";
            return Failure::Other;
        }
        bool empty = true;
        if (Failure failure = connection.Inspect(reason, empty); failure != Failure::None) return failure;

        std::string text;
        if ((rc = connection.QueryText("PRAGMA journal_mode=WAL", text)) != SQLITE_OK) {
            return Fail(rc, "cannot set the journal mode", reason);
        }
        if (text != "wal" && text != "memory") {
            Log::Warning("Preferences store " + Quote(path) + ": the file system refused WAL journaling (mode '" +
                         text + "'); the store still works, with a slower commit");
        }
        if ((rc = sqlite3_exec(db(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
            return Fail(rc, "cannot set synchronous mode", reason);
        }
        if (empty) {
            if ((rc = sqlite3_exec(db(), kCreateSql, nullptr, nullptr, nullptr)) != SQLITE_OK) {
                return Fail(rc, "cannot create the table", reason);
            }
        }

        struct Named {
            Statement* statement;
            const char* sql;
        };
        const Named statements[] = {{&begin, "BEGIN IMMEDIATE"}, {&commit, "COMMIT"},
                                    {&rollback, "ROLLBACK"},     {&upsert, kUpsertSql},
                                    {&deleteOne, kDeleteOneSql}, {&deleteAll, kDeleteAllSql}};
        for (const Named& named : statements) {
            *named.statement = Prepare(named.sql, rc);
            if (rc != SQLITE_OK) return Fail(rc, "cannot prepare statements", reason);
        }
        return Failure::None;
    }

    // Started without a writable store (a full disk, an I/O error): the values were read without
    // writing, and each try to save opens the store again first.
    bool detached = false;

    // Reads the rows without writing anything: through a read-only connection, else the file alone.
    bool ReadDetached(std::string& reason) {
        for (const bool alone : {false, true}) {
            Impl reader(path);
            const int rc = alone ? reader.connection.Open(ImmutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)
                                 : reader.connection.Open(path, SQLITE_OPEN_READONLY);
            if (rc != SQLITE_OK) continue;
            bool empty = true;
            if (reader.connection.Inspect(reason, empty) != Failure::None) continue;
            if (!empty && reader.LoadRows(reason) != Failure::None) continue;
            values = std::move(reader.values);
            unreadable = std::move(reader.unreadable);
            return true;
        }
        return false;
    }

    Failure LoadRows(std::string& reason) {
        int rc = SQLITE_OK;
        Statement select = Prepare(kSelectAllSql, rc);
        if (rc != SQLITE_OK) return Fail(rc, "cannot read", reason);
        sqlite3_stmt* row = select.get();
        while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
            if (sqlite3_column_type(row, 0) == SQLITE_NULL) {
                Log::Warning("Preferences store " + Quote(path) + ": a row without a key is ignored");
                continue;
            }
            const unsigned char* keyData = sqlite3_column_text(row, 0);
            std::string key(keyData ? reinterpret_cast<const char*>(keyData) : "", sqlite3_column_bytes(row, 0));
            std::string problem;
            std::optional<Value> value = ReadValue(row, problem);
            if (!value) {
                Log::Warning("Preferences store " + Quote(path) + ": the stored value of key " + Quote(key) +
                             " is unreadable (" + problem + "); it reads as missing");
                values.erase(key);
                unreadable.insert(std::move(key));
                continue;
            }
            values.insert_or_assign(std::move(key), std::move(*value));
        }
        if (rc != SQLITE_DONE) {
            values.clear();
            unreadable.clear();
            return Fail(rc, "cannot read", reason);
        }
        return Failure::None;
    }

    static std::optional<Value> ReadValue(sqlite3_stmt* row, std::string& problem) {
        if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
            problem = "its kind is not an integer";
            return std::nullopt;
        }
        const sqlite3_int64 kind = sqlite3_column_int64(row, 1);
        const int intType = sqlite3_column_type(row, 2);
        const int realType = sqlite3_column_type(row, 3);
        const int textType = sqlite3_column_type(row, 4);
        switch (kind) {
            case kKindInt: {
                const sqlite3_int64 number = sqlite3_column_int64(row, 2);
                if (intType != SQLITE_INTEGER || number < std::numeric_limits<int>::min() ||
                    number > std::numeric_limits<int>::max()) {
                    problem = "kind integer without a 32-bit integer value";
                    return std::nullopt;
                }
                return Value(static_cast<int>(number));
            }
            case kKindFloat: {
                if (realType == SQLITE_FLOAT || realType == SQLITE_INTEGER) {
                    const double number = sqlite3_column_double(row, 3);
                    if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max()) {
                        problem = "kind float with a value out of the float range";
                        return std::nullopt;
                    }
                    return Value(static_cast<float>(number));
                }
                const sqlite3_int64 bits = sqlite3_column_int64(row, 2);
                if (realType == SQLITE_NULL && intType == SQLITE_INTEGER && bits >= 0 &&
                    bits <= std::numeric_limits<std::uint32_t>::max()) {
                    const float number = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
                    if (IsFloatBitsOnly(number)) return Value(number);
                }
                problem = "kind float without a float value";
                return std::nullopt;
            }
            case kKindString: {
                if (textType != SQLITE_TEXT && textType != SQLITE_BLOB) {
                    problem = "kind string without a text value";
                    return std::nullopt;
                }
                const void* data = sqlite3_column_blob(row, 4);
                const int size = sqlite3_column_bytes(row, 4);
                return Value(std::string(data ? static_cast<const char*>(data) : "", static_cast<std::size_t>(size)));
            }
            default:
                problem = "unknown kind " + std::to_string(kind);
                return std::nullopt;
        }
    }

    // --- writes ---

    void MarkDirty(std::string_view key) {
        keptAtQuit = false;
        if (dirty.find(key) == dirty.end()) dirty.emplace(key);
    }

    // The key now holds a value in memory: its unreadable row (if any) is replaced at the next flush.
    void Inserted(std::string_view key) {
        if (!unreadable.empty()) {
            if (auto it = unreadable.find(key); it != unreadable.end()) unreadable.erase(it);
        }
    }

    template <typename T>
    void SetNumber(std::string_view key, T value) {
        auto it = values.find(key);
        if (it != values.end()) {
            if (SameValue(it->second, Value(value))) return;
            it->second = value;
        } else {
            values.emplace(std::string(key), Value(value));
            Inserted(key);
        }
        MarkDirty(key);
    }

    void SetString(std::string_view key, std::string_view value) {
        auto it = values.find(key);
        if (it != values.end()) {
            if (std::string* current = std::get_if<std::string>(&it->second)) {
                if (*current == value) return;
                current->assign(value);
            } else {
                it->second = std::string(value);
            }
        } else {
            values.emplace(std::string(key), Value(std::string(value)));
            Inserted(key);
        }
        MarkDirty(key);
    }

    void DeleteKey(std::string_view key) {
        if (auto it = values.find(key); it != values.end()) {
            values.erase(it);
            MarkDirty(key);
        } else if (auto bad = unreadable.find(key); bad != unreadable.end()) {
            unreadable.erase(bad);
            MarkDirty(key);
        }
    }

    void DeleteAll() {
        if (values.empty() && unreadable.empty() && dirty.empty()) return;  // the store is empty already
        values.clear();
        unreadable.clear();
        dirty.clear();
        deleteAllPending = true;
        keptAtQuit = false;
    }

    bool HasPendingWrites() const { return deleteAllPending || !dirty.empty(); }

    static int Run(sqlite3_stmt* statement) {
        int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
    }

    int WriteKey(const std::string& key) {
        auto it = values.find(key);
        sqlite3_stmt* statement = it == values.end() ? deleteOne.get() : upsert.get();
        sqlite3_clear_bindings(statement);
        sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (it != values.end()) {
            const Value& value = it->second;
            if (const int* number = std::get_if<int>(&value)) {
                sqlite3_bind_int(statement, 2, kKindInt);
                sqlite3_bind_int(statement, 3, *number);
            } else if (const float* real = std::get_if<float>(&value)) {
                sqlite3_bind_int(statement, 2, kKindFloat);
                if (IsFloatBitsOnly(*real)) {
                    sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(*real));
                } else {
                    sqlite3_bind_double(statement, 4, static_cast<double>(*real));
                }
            } else {
                const std::string& text = std::get<std::string>(value);
                sqlite3_bind_int(statement, 2, kKindString);
                sqlite3_bind_text64(statement, 5, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        return Run(statement);
    }

    // Commits every pending write in one transaction, waiting at most `busyMs` for another process's
    // lock. A store found locked backs the frame flushes off and is reported once; any other failure
    // is logged once. Either way the writes stay pending.
    void Commit(int busyMs) {
        if (detached) {
            std::string reason;
            const std::vector<std::string> before = CompanionsOf(path);
            if (Attach(reason) != Failure::None) {
                for (Statement* statement : {&begin, &commit, &rollback, &upsert, &deleteOne, &deleteAll}) {
                    statement->reset();
                }
                connection.db.reset();
                RemoveNewCompanions(path, before);
                backoff = std::min(backoff == 0 ? 1 : backoff * 2, kMaxBackoffFlushes);
                skipFlushes = backoff;
                return;  // said once when the store was opened
            }
            detached = false;
        }
        sqlite3_busy_timeout(db(), busyMs);
        int rc = Run(begin.get());
        const char* step = "begin";
        if (rc == SQLITE_OK && deleteAllPending) {
            rc = Run(deleteAll.get());
            step = "delete all";
        }
        if (rc == SQLITE_OK) {
            step = "write";
            for (const std::string& key : dirty) {
                if ((rc = WriteKey(key)) != SQLITE_OK) break;
            }
        }
        if (rc == SQLITE_OK) {
            rc = Run(commit.get());
            step = "commit";
        }
        if (rc != SQLITE_OK) {
            const std::string error = Error(rc);
            if (!sqlite3_get_autocommit(db())) Run(rollback.get());
            if (IsBusy(rc)) {
                backoff = std::min(backoff == 0 ? 1 : backoff * 2, kMaxBackoffFlushes);
                skipFlushes = backoff;
                if (!lockWarned) {
                    Log::Warning("Preferences store " + Quote(path) +
                                 " is locked by another program; the changes are kept in memory and saved once "
                                 "it lets go (" +
                                 error + ")");
                }
                lockWarned = true;
                return;
            }
            if (!flushFailing) {
                Log::Error("Preferences store " + Quote(path) + ": cannot save (" + step + " failed: " + error +
                           "); the changes are kept in memory and saving is retried");
            }
            flushFailing = true;
            return;
        }
        dirty.clear();
        deleteAllPending = false;
        backoff = 0;
        skipFlushes = 0;
        if (unsavedBeside) {
            unsavedBeside = false;
            ::unlink(UnsavedPathOf(path).c_str());
        }
        if (flushFailing || lockWarned) {
            Log::Info("Preferences store " + Quote(path) + ": saving works again");
            flushFailing = false;
            lockWarned = false;
        }
    }

    void Flush() {
        if (!HasPendingWrites()) return;
        if (skipFlushes > 0) {
            --skipFlushes;
            return;
        }
        Commit(kFrameBusyMs);
    }

    Prefs::QuitSave FlushBeforeQuit() {
        if (keptAtQuit && HasPendingWrites()) return Prefs::QuitSave::KeptBeside;  // nothing new since
        if (HasPendingWrites()) Commit(kQuitBusyMs);
        if (!HasPendingWrites()) return Prefs::QuitSave::Saved;
        const std::string beside = UnsavedPathOf(path);
        std::string bytes = kUnsavedHeader;
        if (deleteAllPending) AppendRecord(bytes, 'A', {}, {});
        for (const std::string& key : dirty) {
            auto it = values.find(key);
            if (it == values.end()) {
                AppendRecord(bytes, 'X', key, {});
            } else if (const int* number = std::get_if<int>(&it->second)) {
                AppendRecord(bytes, 'I', key, std::to_string(*number));
            } else if (const float* real = std::get_if<float>(&it->second)) {
                char hex[9];
                std::snprintf(hex, sizeof hex, "%08x", std::bit_cast<std::uint32_t>(*real));
                AppendRecord(bytes, 'F', key, hex);
            } else {
                AppendRecord(bytes, 'S', key, std::get<std::string>(it->second));
            }
        }
        std::string error;
        const std::size_t count = dirty.size() + (deleteAllPending ? 1 : 0);
        if (path == kMemoryPath || !WriteWhole(beside, bytes, error)) {
            Log::Error("Preferences store " + Quote(path) + " cannot be saved at quit and its " +
                       std::to_string(count) + " unsaved changes cannot be kept beside it in " + Quote(beside) +
                       (error.empty() ? "" : ": " + error));
            return Prefs::QuitSave::Lost;
        }
        Log::Error("Preferences store " + Quote(path) + " cannot be saved at quit; its " + std::to_string(count) +
                   " unsaved changes are kept in " + Quote(beside) + " and stored at the next start");
        // They stay pending too: a later flush that stores them removes the file.
        unsavedBeside = true;
        keptAtQuit = true;
        return Prefs::QuitSave::KeptBeside;
    }

    // Takes in the changes an earlier run kept beside the store (newer than what the store holds) and
    // tries to store them at once. The file goes once they are stored; a damaged one is moved aside.
    void MergeUnsaved() {
        const std::string beside = UnsavedPathOf(path);
        std::ifstream in(beside, std::ios::binary);
        if (!in) return;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        std::string problem;
        const std::optional<std::vector<UnsavedChange>> changes = ParseUnsaved(bytes, problem);
        if (!changes) {
            try {
                const std::string aside = MoveAside(beside);
                Log::Warning("Preferences store " + Quote(path) + ": the unsaved changes kept in " + Quote(beside) +
                             " cannot be read (" + problem + "); moved them aside to " + Quote(aside));
            } catch (const PlatformError& e) {
                Log::Warning(std::string(e.what()));
            }
            return;
        }
        for (const UnsavedChange& change : *changes) {
            switch (change.op) {
                case 'A':
                    DeleteAll();
                    break;
                case 'X':
                    DeleteKey(change.key);
                    break;
                case 'I':
                    SetNumber(change.key, std::get<int>(change.value));
                    break;
                case 'F':
                    SetNumber(change.key, std::get<float>(change.value));
                    break;
                default:
                    SetString(change.key, std::get<std::string>(change.value));
                    break;
            }
        }
        Log::Info("Preferences store " + Quote(path) + ": took in " + std::to_string(changes->size()) +
                  " changes an earlier run kept in " + Quote(beside));
        unsavedBeside = true;
        if (HasPendingWrites()) {
            Commit(kOpenBusyMs);
        } else {
            unsavedBeside = false;
            ::unlink(beside.c_str());
        }
    }
};

namespace {
std::atomic<Prefs*> g_current{nullptr};
}  // namespace

Prefs::Prefs(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Prefs::~Prefs() {
    Prefs* self = this;
    g_current.compare_exchange_strong(self, nullptr);
    if (impl_->FlushBeforeQuit() == QuitSave::Lost) {
        Log::Error("Preferences store " + Quote(impl_->path) + " closed with unsaved changes: they are lost");
    }
}

std::unique_ptr<Prefs> Prefs::Open(const std::string& path) {
    if (path.empty()) throw PlatformError("Preferences store: the path is empty");
    auto impl = std::make_unique<Impl>(path);
    std::string reason;
    if (path == kMemoryPath) {
        if (impl->Load(reason) != Failure::None) CannotOpen(path, reason);
        return std::unique_ptr<Prefs>(new Prefs(std::move(impl)));
    }

    const bool existed = CheckPath(path);
    // Companions that our own look at the file created (an empty -wal and -shm) do not go along.
    std::vector<std::string> companionsBefore;
    for (const char* suffix : kCompanions) {
        struct stat st;
        if (::lstat((path + suffix).c_str(), &st) == 0) companionsBefore.emplace_back(suffix);
    }
    int lookRc = SQLITE_OK;
    Failure failure = existed ? LookAt(path, reason, lookRc) : Failure::None;
    if (failure == Failure::None) {
        failure = impl->Load(reason);
        if (failure == Failure::None) {
            // Locked once the store has opened, so a store that cannot be opened gets no lock file;
            // a second copy of the game has only read it when it is refused here.
            impl->lock = StoreLock::Acquire(path);
            impl->MergeUnsaved();
            return std::unique_ptr<Prefs>(new Prefs(std::move(impl)));
        }
    }
    const int lastRc = impl->connection.lastRc != SQLITE_OK ? impl->connection.lastRc : lookRc;
    impl.reset();  // closes the file before it is moved
    if (failure != Failure::Damaged && IsDiskFailure(lastRc)) {
        // The store is readable but cannot take writes now (a full disk): play on with what it holds.
        impl = std::make_unique<Impl>(path);
        std::string readReason;
        const bool read = impl->ReadDetached(readReason);
        RemoveNewCompanions(path, companionsBefore);
        if (read) {
            impl->detached = true;
            impl->flushFailing = true;
            impl->skipFlushes = impl->backoff = 1;
            Log::Error("Preferences store " + Quote(path) + ": cannot save (" + reason +
                       "); playing on with the stored values, the changes are kept in memory and saving is retried");
            impl->lock = StoreLock::Acquire(path);
            impl->MergeUnsaved();
            return std::unique_ptr<Prefs>(new Prefs(std::move(impl)));
        }
        impl.reset();
    }
    if (failure != Failure::Damaged) CannotOpen(path, reason);

    RemoveNewCompanions(path, companionsBefore);
    const std::string aside = MoveAside(path);
    Log::Warning("Preferences store " + Quote(path) + " cannot be read (" + reason + "); moved it aside to " +
                 Quote(aside) + " and started a fresh store");
    impl = std::make_unique<Impl>(path);
    if (impl->Load(reason) != Failure::None) {
        throw PlatformError("Preferences store " + Quote(path) + ": a fresh store cannot be created: " + reason);
    }
    impl->lock = StoreLock::Acquire(path);
    impl->MergeUnsaved();
    return std::unique_ptr<Prefs>(new Prefs(std::move(impl)));
}

std::unique_ptr<Prefs> Prefs::InMemory() { return Open(kMemoryPath); }

std::string Prefs::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/strondel/prefs.db";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/strondel/prefs.db";
    return "./prefs.db";
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = impl_->values.find(key);
    if (it != impl_->values.end()) {
        if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
    }
    return std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) { impl_->SetNumber(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { impl_->SetNumber(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { impl_->SetString(key, value); }
bool Prefs::HasKey(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }

Prefs::Kind Prefs::KindOf(std::string_view key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return Kind::None;
    if (std::holds_alternative<int>(it->second)) return Kind::Int;
    if (std::holds_alternative<float>(it->second)) return Kind::Float;
    return Kind::String;
}

std::vector<std::string> Prefs::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(impl_->values.size());
    for (const auto& entry : impl_->values) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

void Prefs::DeleteKey(std::string_view key) { impl_->DeleteKey(key); }
void Prefs::DeleteAll() { impl_->DeleteAll(); }
void Prefs::Flush() { impl_->Flush(); }
Prefs::QuitSave Prefs::FlushBeforeQuit() { return impl_->FlushBeforeQuit(); }
bool Prefs::HasPendingWrites() const { return impl_->HasPendingWrites(); }
const std::string& Prefs::Path() const { return impl_->path; }

Prefs* Prefs::Current() { return g_current.load(); }
void Prefs::SetCurrent(Prefs* prefs) { g_current.store(prefs); }

}  // namespace platform