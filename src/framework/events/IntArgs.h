/*
 * Event record carrying one 32-bit integer, such as the stored level for LevelStart.
 */
#pragma once

#include <cstdint>

#include "framework/events/EventArgs.h"

namespace Orbek::Managers::Events {

class IntArgs : public EventArgs {
public:
    explicit IntArgs(std::int32_t v) : value(v) {}

    std::int32_t value;
};

}  // namespace Orbek::Managers::Events
