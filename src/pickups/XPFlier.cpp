/*
 * Starts the shared flight in Setup and, when gainXP runs, raises OnXPPickUp with an amount looked
 * up for the current level.
 */
#include "pickups/XPFlier.h"

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "pickups/FlierSetup.h"
#include "platform/reflection/TypeBuilder.h"

void XPFlier::Setup(float v) { FlierSetup::Start(flyCollect.Get(), v); }

void XPFlier::gainXP() {
    if (!XPargs) XPargs = std::make_unique<XPGainArgs>();
    Property* perLevel = XPPerLevel.Get();
    IncrementingProperty* level = CurrentXPLevel.Get();
    // The level is read at the time of the grant, not at Setup. With either handle empty the
    // amount is 0 and the event is still raised.
    XPargs->Amount = perLevel && level ? perLevel->GetValue(level->GetLevel(), level->maxLevel) : 0.0f;
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    if (main && main->eventManager) main->eventManager->InvokeEvent(EventTypes::OnXPPickUp, XPargs.get());
}

STRONDEL_REGISTER(XPFlier, "XPFlier", platform::TypeKind::Component)
    .Base<Flier>()
    .Field("flyCollect", &XPFlier::flyCollect)
    .Field("XPPerLevel", &XPFlier::XPPerLevel)
    .Field("CurrentXPLevel", &XPFlier::CurrentXPLevel)
    .Method("gainXP", &XPFlier::gainXP);
