/*
 * Lets an enemy take area damage announced on the event bus. Enabling finds the object's life and
 * registers SignalArrive, which measures the distance to the record's centre and passes the damage
 * on; disabling unregisters it.
 */
#include "skills/CircularDirectDamageApplier.h"

#include <glm/geometric.hpp>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/reflection/TypeBuilder.h"
#include "skills/CircularDirectDamageArgument.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::Listener;

void CircularDirectDamageApplier::OnEnable() {
    // This runs before the registered check, so the life is looked up afresh even when the
    // listener is already in place.
    Lifehandler = InterfaceRef<ILife>::Find(gameObject());
    if (registered) return;
    // Without a bus, registered stays false and the next enable tries again.
    if (EventManager* bus = MainManager::ExistingBus()) {
        bus->Register(SkillEvent, Listener::Of<&CircularDirectDamageApplier::SignalArrive>(this));
        registered = true;
    }
}

void CircularDirectDamageApplier::OnDisable() {
    // The bus may be gone already at shutdown.
    if (registered) {
        if (EventManager* bus = MainManager::ExistingBus())
            bus->Unregister(SkillEvent, Listener::Of<&CircularDirectDamageApplier::SignalArrive>(this));
    }
    // Cleared even when the bus is gone, so that a later enable can register anew.
    registered = false;
}

void CircularDirectDamageApplier::SignalArrive(EventArgs* args) {
    if (!gameObject().activeInHierarchy()) return;
    // Another record on this event is not ours to answer; it is no error of this enemy.
    auto* hit = dynamic_cast<CircularDirectDamageArgument*>(args);
    if (!hit) return;
    ILife* life = Lifehandler.Get();
    if (!life) return;
    // The edge is outside: with range 5, a distance of 4.9 takes damage and exactly 5 does not.
    if (glm::distance(transform().position(), hit->center) < hit->range) life->GetDamage(hit->damage);
}

STRONDEL_REGISTER(CircularDirectDamageApplier, "CircularDirectDamageApplier", platform::TypeKind::Component)
    .Field("SkillEvent", &CircularDirectDamageApplier::SkillEvent);
