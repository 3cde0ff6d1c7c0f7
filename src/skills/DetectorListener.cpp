/*
 * Makes an object discoverable through detection queries on the event bus. Enabling registers
 * SignalArrive, which checks the distance to the query's point and calls the asker back directly;
 * the registered flag pairs each registration with one removal.
 */
#include "skills/DetectorListener.h"

#include <glm/geometric.hpp>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/reflection/TypeBuilder.h"
#include "skills/DetectorArgument.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::Listener;

void DetectorListener::OnEnable() {
    // A second enable without a disable between must not register twice, or one query would be
    // answered twice.
    if (registered) return;
    if (EventManager* bus = MainManager::ExistingBus()) {
        bus->Register(SkillEvent, Listener::Of<&DetectorListener::SignalArrive>(this));
        registered = true;
    }
}

void DetectorListener::OnDisable() {
    if (registered) {
        if (EventManager* bus = MainManager::ExistingBus())
            bus->Unregister(SkillEvent, Listener::Of<&DetectorListener::SignalArrive>(this));
    }
    registered = false;
}

void DetectorListener::SignalArrive(EventArgs* args) {
    auto* query = dynamic_cast<DetectorArgument*>(args);
    // Other record types are ignored, and so is a query without a callback, since calling an empty
    // std::function throws.
    if (!query || !query->back) return;
    if (glm::distance(transform().position(), query->controllPoint) < query->range) query->back(gameObject());
}

STRONDEL_REGISTER(DetectorListener, "DetectorListener", platform::TypeKind::Component)
    .Field("SkillEvent", &DetectorListener::SkillEvent);
