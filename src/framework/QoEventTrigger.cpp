/*
 * Registers the event trigger component with the reflection layer, naming its event list and its
 * Raise method.
 */
#include "framework/QoEventTrigger.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(Orbek::Utility::QoEventTrigger, "QoEventTrigger", platform::TypeKind::Component)
    .Field("myEvent", &Orbek::Utility::QoEventTrigger::myEvent)
    .Method("Raise", &Orbek::Utility::QoEventTrigger::Raise);
