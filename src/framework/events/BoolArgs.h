/*
 * Event record carrying one boolean, whose meaning depends on the event raised.
 */
#pragma once

#include "framework/events/EventArgs.h"

namespace Orbek::Managers::Events {

class BoolArgs : public EventArgs {
public:
    explicit BoolArgs(bool v) : value(v) {}

    bool value;
};

}  // namespace Orbek::Managers::Events
