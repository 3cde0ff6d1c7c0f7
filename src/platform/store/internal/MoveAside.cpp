#include "platform/store/internal/MoveAside.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/PlatformError.h"
#include "platform/store/internal/StoreText.h"

namespace platform {
namespace prefs_internal {

namespace {

// Names tried for a damaged store: path.corrupt-1 to path.corrupt-<this>.
constexpr int kMaxAsideNames = 10000;

// Whether something stands at `path` (not following a final link). Any answer other than "there"
// or "not there" (a name too long, no permission to look) is an error, never taken for "there".
bool Exists(const std::string& path, const std::string& store) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) return true;
    if (errno == ENOENT) return false;
    throw PlatformError("Preferences store " + Quote(store) + " is damaged and cannot be moved aside: " + Quote(path) +
                        ": " + std::strerror(errno));
}

// rename() that never replaces an existing target. 0 on success, else -1 with errno set.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // The file system cannot refuse to replace: check first (no other writer is expected here).
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    if (errno != ENOENT) return -1;
    return std::rename(from.c_str(), to.c_str());
}

}  // namespace

std::string MoveAside(const std::string& path) {
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        const std::string aside = path + ".corrupt-" + std::to_string(n);
        bool taken = Exists(aside, path);
        for (const char* suffix : kCompanions) taken = taken || Exists(aside + suffix, path);
        if (taken) continue;
        if (RenameNoReplace(path, aside) != 0) {
            if (errno == EEXIST) continue;
            throw PlatformError("Preferences store " + Quote(path) + " is damaged and cannot be moved aside to " +
                                Quote(aside) + ": " + std::strerror(errno));
        }
        // The companions belong to the damaged file: a stale -wal or -journal left at `path` would be
        // played into the fresh store.
        for (const char* suffix : kCompanions) {
            if (!Exists(path + suffix, path)) continue;
            if (RenameNoReplace(path + suffix, aside + suffix) != 0) {
                throw PlatformError("Preferences store " + Quote(path) + " was moved aside to " + Quote(aside) +
                                    " but its file " + Quote(path + suffix) +
                                    " cannot be moved along: " + std::strerror(errno));
            }
        }
        return aside;
    }
    throw PlatformError("Preferences store " + Quote(path) + " is damaged and every name from " +
                        Quote(path + ".corrupt-1") + " to .corrupt-" + std::to_string(kMaxAsideNames) + " is taken");
}

}  // namespace prefs_internal
}  // namespace platform
