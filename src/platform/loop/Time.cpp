#include "platform/loop/Time.h"

#include <cmath>

namespace platform {

Time::State Time::state_{};

void Time::SetTimeScale(float scale) {
    // A negative or non-finite scale would run time backwards or poison every timer.
    state_.timeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}

}  // namespace platform
