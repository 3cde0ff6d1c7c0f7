#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The persistent preferences store: string keys, each holding one value
// of one kind (32-bit integer, 32-bit float or string), read with a default when missing.
//
// Backed by SQLite (WAL journal, synchronous=NORMAL), one row per key with its kind. Every read comes
// from an in-memory map loaded at open; every write changes that map at once and is recorded as
// pending (the last write or delete of a key wins). Flush() commits all pending writes in one
// transaction; the engine calls it at the end of each frame, on pause, on focus loss and at quit, and
// the destructor calls it too. A killed process therefore loses at most the writes since its last
// Flush() and never leaves a damaged store.
//
// Kinds are kept apart: reading a key with another kind than it holds gives the default, and writing
// a key with another kind replaces its value. Floats round-trip bit for bit (NaN, -0 and infinities
// included).
//
// Not thread-safe: one store is used from the main loop's thread.
class Prefs {
public:
    // Opens (or creates) the store at `path`; ":memory:" gives a store that keeps nothing. Missing
    // parent directories are created. A store that cannot be opened or read (damaged file, not a
    // database, unexpected layout) is moved aside to `path + ".corrupt-<N>"` (N chosen so nothing is
    // overwritten; its -wal and -shm files go along), a warning names both paths, and a fresh store
    // is started at `path`. Throws PlatformError only when no store can be had at `path`: a fresh one
    // cannot be created there, the damaged one cannot be moved aside, or the store is locked or
    // unreadable for a reason that says nothing about its contents (busy, I/O error, permissions).
    static std::unique_ptr<Prefs> Open(const std::string& path);
    // A store that keeps nothing (the same as Open(":memory:")).
    static std::unique_ptr<Prefs> InMemory();
    // $XDG_DATA_HOME/strondel/prefs.db when XDG_DATA_HOME is an absolute path, else
    // $HOME/.local/share/strondel/prefs.db when HOME is set, else ./prefs.db.
    static std::string DefaultPath();

    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;
    // Flushes (a failure is logged, never thrown). Clears Current() when it points here.
    ~Prefs();

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // True when the key holds a value of any kind.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every write since the last flush in one transaction. No-op when nothing changed
    // (writing a key's current value again changes nothing). On failure the transaction is rolled
    // back, an error is logged (once until a flush succeeds again) and the writes stay pending, so
    // the next Flush() retries them; memory keeps the new values meanwhile.
    void Flush();
    bool HasPendingWrites() const;
    const std::string& Path() const;

    // Process-wide store that game code reaches (set by the app and the test world). May be null.
    static Prefs* Current();
    static void SetCurrent(Prefs* prefs);

private:
    struct Impl;
    explicit Prefs(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
