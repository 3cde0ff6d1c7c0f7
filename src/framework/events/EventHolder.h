#pragma once

#include <type_traits>

#include "framework/events/EventArgs.h"
#include "framework/events/ListenerChain.h"

namespace Orbek::Managers::Events {

// A listener chain for records of type T, empty when created.
template <class T>
class EventHolder {
    static_assert(std::is_base_of_v<EventArgs, T>, "events carry EventArgs records");

public:
    ListenerChain OnEvent;
};

}  // namespace Orbek::Managers::Events
