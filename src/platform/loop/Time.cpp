#include "platform/loop/Time.h"

#include <charconv>
#include <cmath>

namespace platform {

Time::State Time::state_{};

void Time::SetTimeScale(float scale) {
    // A negative or non-finite scale would run time backwards or poison every timer.
    state_.timeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}

double Time::Duration(float seconds) {
    if (!(seconds > 0.0f)) return 0.0;
    if (std::isinf(seconds)) return static_cast<double>(seconds);
    // The shortest decimal that reads back as this float is the one its author wrote.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, seconds);
    double value = static_cast<double>(seconds);
    std::from_chars(text, written.ptr, value);
    return value;
}

}  // namespace platform
