/*
 * Cuts a path after its last slash; without one it returns everything.
 */
#include "platform/content/internal/PathStem.h"

namespace platform {

std::string PathStem(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace platform
