/*
 * Holds the one shared list of world labels, constructed on first use.
 */
#include "platform/rendering/internal/WorldLabels.h"

namespace platform {

UpdateList<WorldLabel>& WorldLabels::Live() {
    static UpdateList<WorldLabel> live;
    return live;
}

}  // namespace platform
