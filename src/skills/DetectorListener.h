#pragma once

#include "framework/events/EventTypes.h"
#include "platform/objects/Behaviour.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

// Answers a detection query (normally MineDetectorSignal): when its object is closer than the
// record's range to its control point (3D, strictly), it calls the record's callback with its own
// scene object. Registered while enabled; answers arrive in registration order before the raise
// returns.
class DetectorListener : public platform::Behaviour {
public:
    EventTypes SkillEvent = EventTypes::MineDetectorSignal;
    bool registered = false;

    void SignalArrive(Orbek::Managers::Events::EventArgs* args);

    void OnEnable() override;
    void OnDisable() override;
};
