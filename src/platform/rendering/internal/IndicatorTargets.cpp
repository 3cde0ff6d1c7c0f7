/*
 * Holds the one shared list of indicator targets, constructed on first use.
 */
#include "platform/rendering/internal/IndicatorTargets.h"

namespace platform {

UpdateList<IndicatorTarget>& IndicatorTargets::Live() {
    static UpdateList<IndicatorTarget> live;
    return live;
}

}  // namespace platform
