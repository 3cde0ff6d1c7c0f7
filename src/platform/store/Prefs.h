#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The persistent preferences store: string keys, each holding one value
// of one kind (32-bit integer, 32-bit float or string), read with a default when missing.
//
// Backed by SQLite (WAL journal, synchronous=NORMAL), one row per key with its kind. Every read comes
// from an in-memory map loaded at open; every write changes that map at once and is recorded as
// pending (the last write or delete of a key wins). Flush() commits all pending writes in one
// transaction; the engine calls it at the end of each frame, on pause, on focus loss and at quit, and
// the destructor calls FlushBeforeQuit(). A killed process therefore loses at most the writes since its
// last Flush() and never leaves a damaged store.
//
// Another program holding the store's lock never stalls a frame: a frame's flush waits a few
// milliseconds at most, then the next flushes back off (1, 2, 4, ... up to 64 of them are skipped), a
// warning says so once, and the writes stay pending until the lock is gone.
//
// Kinds are kept apart: reading a key with another kind than it holds gives the default, and writing
// a key with another kind replaces its value. Floats round-trip bit for bit (NaN, -0 and infinities
// included).
//
// Not thread-safe: one store is used from the main loop's thread.
class Prefs {
public:
    // Opens (or creates) the store at `path`; ":memory:" gives a store that keeps nothing. Missing
    // parent folders are created.
    //
    // One running copy of the game per store: the store is locked through `path + ".lock"` while it
    // is open, and opening it from a second process throws PlatformError naming it. (Stores opened
    // on the same path within one process share the lock.)
    //
    // Only a regular file the process may read and write, or a path where one can be created, can be
    // a store. Anything else throws PlatformError with one line naming the path and the problem, and
    // nothing is created, renamed or changed: a folder, a device, a pipe, a file the process may not
    // read or write, a folder it may not create files in, a path longer than SQLite takes, a store
    // another process holds exclusively, an I/O error on a store that cannot be read either.
    //
    // A store that can be read but not written (a full disk, a failing write) opens all the same: the
    // values are read without writing, an error says once that saving fails, the changes are kept in
    // memory, and each flush (backing off as for a lock) opens the store again until it saves.
    //
    // A file whose contents are not a store (not an SQLite database, a damaged one, another program's
    // database, an unexpected layout or schema version) is moved aside to `path + ".corrupt-<N>"` (N
    // chosen so nothing is overwritten) together with its -journal, -wal and -shm, their bytes
    // unchanged; a warning names both paths and a fresh store is started at `path`. (A real rollback
    // journal beside an SQLite file is played back first, as SQLite's recovery of a writer that died
    // mid-transaction.) Throws PlatformError when the file cannot be moved aside or no fresh store can
    // be created.
    static std::unique_ptr<Prefs> Open(const std::string& path);
    // A store that keeps nothing (the same as Open(":memory:")).
    static std::unique_ptr<Prefs> InMemory();
    // $XDG_DATA_HOME/strondel/prefs.db when XDG_DATA_HOME is an absolute path, else
    // $HOME/.local/share/strondel/prefs.db when HOME is set, else ./prefs.db.
    static std::string DefaultPath();

    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;
    // FlushBeforeQuit() (a failure is logged, never thrown). Clears Current() when it points here.
    ~Prefs();

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // True when the key holds a value of any kind.
    bool HasKey(std::string_view key) const;
    // The kind a key holds, for readers that list the store (state dumps); None when absent.
    enum class Kind { None, Int, Float, String };
    Kind KindOf(std::string_view key) const;
    // Every key that holds a value, sorted.
    std::vector<std::string> Keys() const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every write since the last flush in one transaction. No-op when nothing changed
    // (writing a key's current value again changes nothing). Waits at most a few milliseconds for
    // another program's lock; a store found locked is warned about once, and the next flushes back
    // off before trying again. On any other failure the transaction is rolled back and an error is
    // logged (once until a flush succeeds again). Either way the writes stay pending and memory keeps
    // the new values.
    void Flush();
    // The last flush before the program ends: tries at once, whatever the back-off, and waits up to
    // two seconds for another program's lock. When the store still refuses the writes, they are
    // written to `path + ".unsaved"` (an error says so) and the next Open takes them in, newer than
    // what the store holds, and stores them; Lost only when that file cannot be written either.
    enum class QuitSave { Saved, KeptBeside, Lost };
    QuitSave FlushBeforeQuit();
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
