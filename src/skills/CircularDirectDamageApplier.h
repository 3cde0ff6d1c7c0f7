#pragma once

#include "enemies/ILife.h"
#include "framework/events/EventTypes.h"
#include "platform/objects/Behaviour.h"
#include "skills/InterfaceRef.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

// Answers an area-damage event (normally DirectDamage): while its object is active and closer than
// the record's range to its centre (3D, strictly), its life takes the record's damage. Registered
// while enabled, so a pooled enemy in its pool never answers, and answers once per event when
// reused. The raise is synchronous: when it returns every applier inside has taken its damage.
class CircularDirectDamageApplier : public platform::Behaviour {
public:
    EventTypes SkillEvent = EventTypes::DirectDamage;
    // The object's life, looked up at every enable.
    InterfaceRef<ILife> Lifehandler;
    bool registered = false;

    void SignalArrive(Orbek::Managers::Events::EventArgs* args);

    void OnEnable() override;
    void OnDisable() override;
};
