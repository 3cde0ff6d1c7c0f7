#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace platform {
namespace prefs_internal {

// The version of the stored layout, kept in the database's user_version.
inline constexpr int kSchemaVersion = 1;

// How long SQLite may wait for another process's lock. A frame's flush waits a few milliseconds at
// most and then backs off; opening and the flush before quitting are done once and may wait longer.
inline constexpr int kFrameBusyMs = 2;
inline constexpr int kOpenBusyMs = 1000;
inline constexpr int kQuitBusyMs = 2000;

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct DatabaseDeleter {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseDeleter>;

// Why an open attempt failed: the file's contents are not a store (move it aside), or something else
// is in the way (no permission, locked, I/O error, disk full, a path SQLite cannot take) and moving the
// file aside would not be right.
enum class Failure { None, Damaged, Other };

// One SQLite connection and the checks that tell a preferences store from anything else.
struct Connection {
    std::string path;
    Database db;
    int lastRc = SQLITE_OK;

    explicit Connection(std::string storePath) : path(std::move(storePath)) {}

    int Open(const std::string& name, int flags);

    std::string Error(int rc) const;
    Failure Fail(int rc, std::string_view what, std::string& reason);
    Statement Prepare(const char* sql, int& rc);

    // Runs a statement that returns at most one row of interest; `text` gets column 0 of the first row.
    int QueryText(const char* sql, std::string& text);

    // Checks that the open database is a preferences store or empty, writing nothing (switching to WAL
    // rewrites the file header), so a file that is not ours is moved aside with its bytes untouched.
    Failure Inspect(std::string& reason, bool& empty);
    Failure CheckLayout(std::string& reason);
};

// A first look at an existing file, before the read-write open: through a read-only connection, which
// never plays back or discards a journal and never writes the file, so a file found damaged here is
// moved aside exactly as it was, companions included. Says Damaged only when sure; anything else is
// left to the read-write open to judge.
Failure LookAt(const std::string& path, std::string& reason, int& lastRc);

// A URI that opens the file alone, as it is: no lock, no journal, no log.
std::string ImmutableUri(const std::string& path);

}  // namespace prefs_internal
}  // namespace platform
