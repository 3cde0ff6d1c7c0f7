#pragma once

#include "platform/presentation/internal/UpdateList.h"
#include "platform/rendering/IndicatorTarget.h"

namespace platform {

// The indicator targets enabled on active objects, for the indicator list.
class IndicatorTargets {
public:
    static UpdateList<IndicatorTarget>& Live();
};

}  // namespace platform
