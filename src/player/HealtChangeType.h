#pragma once

#include <cstdint>

// How a HealthArg's valueChange reads: points, or a share of the maximum.
enum class HealtChangeType : std::int32_t {
    Constant = 0,
    Percentage = 1,
};
