/*
 * Starts the shared flight in Setup and, when GainMone runs, raises CurrencyEarned with Mone as
 * the amount.
 */
#include "pickups/MoneFlier.h"

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "pickups/FlierSetup.h"
#include "platform/reflection/TypeBuilder.h"

void MoneFlier::Setup(float v) { FlierSetup::Start(flyCollect.Get(), v); }

void MoneFlier::GainMone() {
    // Replaces any earlier arguments in place; the pointer passed below leads into this component
    // and its contents last until the next grant.
    args.emplace(0, Mone, true);
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    if (main && main->eventManager) main->eventManager->InvokeEvent(EventTypes::CurrencyEarned, &*args);
}

STRONDEL_REGISTER(MoneFlier, "MoneFlier", platform::TypeKind::Component)
    .Base<Flier>()
    .Field("Mone", &MoneFlier::Mone)
    .Field("flyCollect", &MoneFlier::flyCollect)
    .Method("GainMone", &MoneFlier::GainMone);
