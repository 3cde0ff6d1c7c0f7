#pragma once

#include "framework/events/EventTypes.h"
#include "framework/events/Listener.h"

namespace Orbek::Managers::Events {

// One registration made with the auto-unregister mark, kept so the sweep can undo it.
class EventCallback {
public:
    EventCallback(EventTypes eventType_, const Listener& callback_) : eventType(eventType_), callback(callback_) {}

    EventTypes eventType;
    Listener callback;
};

}  // namespace Orbek::Managers::Events
