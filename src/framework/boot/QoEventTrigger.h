#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/reflection/EventList.h"

namespace Orbek::Utility {

// Raises an authored event list on request (bound to buttons or animation events).
class QoEventTrigger : public platform::Behaviour {
public:
    platform::EventList myEvent;

    void Raise() { myEvent.Invoke(); }
};

}  // namespace Orbek::Utility
