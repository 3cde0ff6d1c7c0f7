#pragma once

#include <string>

namespace platform {
namespace prefs_internal {

// The files SQLite keeps beside a database; they belong to it and move with it.
inline constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

// Moves `path` and its companion files to path + ".corrupt-<N>" (+ the same suffixes), with the
// smallest N for which none of those names exists, and returns the new path. Stops at the first
// error that is not a name already taken.
std::string MoveAside(const std::string& path);

}  // namespace prefs_internal
}  // namespace platform
