/*
 * Registers the trigger component so that its event list and Raise can be reached by name.
 */
#include "framework/boot/QoEventTrigger.h"

#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Utility {

STRONDEL_REGISTER(QoEventTrigger, "QoEventTrigger", platform::TypeKind::Component)
    .Field("myEvent", &QoEventTrigger::myEvent)
    .Method("Raise", &QoEventTrigger::Raise);

}  // namespace Orbek::Utility
