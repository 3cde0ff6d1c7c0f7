#include "platform/store/internal/StoreConnection.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/store/internal/StoreText.h"

namespace platform {
namespace prefs_internal {

namespace {

constexpr const char* kColumns[] = {"key", "kind", "int_value", "real_value", "text_value"};

// The first 16 bytes of every SQLite database, and the first 8 of a rollback journal SQLite can play.
constexpr char kDatabaseHeader[16] = "SQLite format 3";
constexpr unsigned char kJournalHeader[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

Failure Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return Failure::None;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Failure::Damaged;
        case SQLITE_IOERR:
            return rc == SQLITE_IOERR_SHORT_READ ? Failure::Damaged : Failure::Other;  // a truncated file
        default:
            // SQLITE_CANTOPEN, SQLITE_PERM, SQLITE_READONLY, SQLITE_AUTH, SQLITE_BUSY, SQLITE_LOCKED,
            // SQLITE_FULL, SQLITE_NOMEM, other I/O errors: they say nothing about the contents.
            return Failure::Other;
    }
}

// True when the file exists and holds at least one byte.
bool HasContent(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

bool StartsWithJournalHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[sizeof kJournalHeader] = {};
    return in.read(header, sizeof header) && std::memcmp(header, kJournalHeader, sizeof header) == 0;
}

}  // namespace

std::string ImmutableUri(const std::string& path) {
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(path, ec).string();
    std::string uri = "file://";
    for (char c : absolute) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

int Connection::Open(const std::string& name, int flags) {
    sqlite3* raw = nullptr;
    // A store path is a file path: SQLite (built to take URIs) would read "file:..." as an address
    // with options, so such a name is given as the relative path it is.
    const std::string file = (flags & SQLITE_OPEN_URI) == 0 && name.rfind("file:", 0) == 0 ? "./" + name : name;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) return lastRc = rc;
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kOpenBusyMs);
    // Until the file has proven to be a healthy store, closing must not checkpoint or delete its
    // -wal: a damaged store is moved aside with all of its files as they were.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return SQLITE_OK;
}

std::string Connection::Error(int rc) const {
    std::string text = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
    text += " (SQLite code " + std::to_string(rc) + ")";
    return text;
}

Failure Connection::Fail(int rc, std::string_view what, std::string& reason) {
    lastRc = rc;
    reason = std::string(what) + ": " + Error(rc);
    Failure failure = Classify(rc);
    return failure == Failure::None ? Failure::Other : failure;
}

Statement Connection::Prepare(const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    return Statement(raw);
}

int Connection::QueryText(const char* sql, std::string& text) {
    int rc = SQLITE_OK;
    Statement statement = Prepare(sql, rc);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    text.clear();
    if (rc == SQLITE_ROW) {
        const unsigned char* data = sqlite3_column_text(statement.get(), 0);
        if (data) text.assign(reinterpret_cast<const char*>(data), sqlite3_column_bytes(statement.get(), 0));
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Failure Connection::Inspect(std::string& reason, bool& empty) {
    int rc = SQLITE_OK;
    empty = true;
    bool hasTable = false;
    {
        Statement schema = Prepare("SELECT type, name FROM sqlite_master", rc);
        if (rc != SQLITE_OK) return Fail(rc, "cannot read the schema", reason);
        while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
            const unsigned char* type = sqlite3_column_text(schema.get(), 0);
            const unsigned char* name = sqlite3_column_text(schema.get(), 1);
            empty = false;
            if (type && name && std::strcmp(reinterpret_cast<const char*>(type), "table") == 0 &&
                std::strcmp(reinterpret_cast<const char*>(name), "prefs") == 0) {
                hasTable = true;
            }
        }
        if (rc != SQLITE_DONE) return Fail(rc, "cannot read the schema", reason);
    }
    if (empty) return Failure::None;
    if (!hasTable) {
        reason = "unexpected layout: it has no table 'prefs'";
        return Failure::Damaged;
    }
    if (Failure failure = CheckLayout(reason); failure != Failure::None) return failure;
    std::string text;
    if ((rc = QueryText("PRAGMA quick_check", text)) != SQLITE_OK) return Fail(rc, "cannot check", reason);
    if (text != "ok") {
        reason = "integrity check failed: " + Summary(text);
        return Failure::Damaged;
    }
    return Failure::None;
}

Failure Connection::CheckLayout(std::string& reason) {
    int rc = SQLITE_OK;
    Statement info = Prepare("PRAGMA table_info(prefs)", rc);
    if (rc != SQLITE_OK) return Fail(rc, "cannot read the table layout", reason);
    std::size_t column = 0;
    bool layoutOk = true;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(info.get(), 1);
        const bool primary = sqlite3_column_int(info.get(), 5) != 0;
        if (column >= std::size(kColumns) || !name ||
            std::strcmp(reinterpret_cast<const char*>(name), kColumns[column]) != 0 || primary != (column == 0)) {
            layoutOk = false;
        }
        ++column;
    }
    if (rc != SQLITE_DONE) return Fail(rc, "cannot read the table layout", reason);
    if (!layoutOk || column != std::size(kColumns)) {
        reason = "unexpected layout of table 'prefs'";
        return Failure::Damaged;
    }
    std::string version;
    if ((rc = QueryText("PRAGMA user_version", version)) != SQLITE_OK) {
        return Fail(rc, "cannot read the schema version", reason);
    }
    if (version != std::to_string(kSchemaVersion)) {
        reason = "unexpected schema version " + version + " (expected " + std::to_string(kSchemaVersion) + ")";
        return Failure::Damaged;
    }
    return Failure::None;
}

Failure LookAt(const std::string& path, std::string& reason, int& lastRc) {
    Connection probe(path);
    struct Report {
        Connection& probe;
        int& lastRc;
        ~Report() { lastRc = probe.lastRc; }
    } report{probe, lastRc};
    if (probe.Open(path, SQLITE_OPEN_READONLY) != SQLITE_OK) return Failure::None;
    sqlite3_busy_timeout(probe.db.get(), kFrameBusyMs);  // a store locked now is for the open to report
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(probe.db.get(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods) {
        return Failure::None;
    }
    // Sized by the system: SQLite reports a 1-byte file as empty (a work-around for other systems),
    // and would then write a store over the byte unwarned.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || st.st_size == 0) return Failure::None;  // an empty store
    // Read through SQLite: a file descriptor of our own, once closed, would drop the locks SQLite holds.
    char header[sizeof kDatabaseHeader] = {};
    const int rc = file->pMethods->xRead(file, header, sizeof header, 0);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return Failure::None;
    if (std::memcmp(header, kDatabaseHeader, sizeof header) != 0) {
        reason = "it is not an SQLite database";
        return Failure::Damaged;
    }
    bool empty = false;
    const Failure failure = probe.Inspect(reason, empty);
    if (failure != Failure::Other || probe.lastRc != SQLITE_READONLY_ROLLBACK) return failure;
    // A -journal that SQLite would play back on opening. A real rollback journal is the recovery of a
    // writer that died mid-transaction: let SQLite play it, then judge. Anything else SQLite would only
    // delete, unread: judge the file without it.
    if (StartsWithJournalHeader(path + "-journal") || HasContent(path + "-wal")) return Failure::None;
    Connection alone(path);
    if (alone.Open(ImmutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI) != SQLITE_OK) return Failure::None;
    return alone.Inspect(reason, empty) == Failure::Damaged ? Failure::Damaged : Failure::None;
}

}  // namespace prefs_internal
}  // namespace platform
