/*
 * Turns a call to GETEXP into an OnXPPickUp event carrying the given amount, reusing one argument
 * object and raising nothing when the main manager or its event manager is absent.
 */
#include "pickups/FreeExpButton.h"

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/reflection/TypeBuilder.h"

void FreeExpButton::GETEXP(float Exp) {
    if (!XPargs) XPargs = std::make_unique<XPGainArgs>();
    XPargs->Amount = Exp;
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    if (main && main->eventManager) main->eventManager->InvokeEvent(EventTypes::OnXPPickUp, XPargs.get());
}

STRONDEL_REGISTER(FreeExpButton, "FreeExpButton", platform::TypeKind::Component)
    .Method("GETEXP", &FreeExpButton::GETEXP);
