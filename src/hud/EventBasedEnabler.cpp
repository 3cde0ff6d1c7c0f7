/*
 * Ties an object's activation to the game state through one event on the bus. The first scene load
 * that finds a bus registers the handler, later loads skip that step, and destruction removes it.
 * The registration outlasts deactivation, which matters because the handler itself hides the
 * object and must still be reachable to show it again.
 */
#include "hud/EventBasedEnabler.h"

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/GameParameters.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::Listener;

void EventBasedEnabler::OnSceneLoadComplete() {
    if (!registered_) {
        if (EventManager* bus = MainManager::ExistingBus()) {
            bus->Register(ListenEvent, Listener::Of<&EventBasedEnabler::UpdateState>(this));
            registered_ = true;
            // Remembered because ListenEvent is a public field: if it changes later, the removal
            // must still name the event that was registered.
            registeredEvent_ = ListenEvent;
        }
    }
    if (disableOnInit) gameObject().SetActive(false);
}

void EventBasedEnabler::UpdateState(EventArgs*) {
    GameParameters* parameters = GameParameters::TryInstance();
    // Without game parameters there is no state to compare, so the object stays as it is.
    if (!parameters) return;
    gameObject().SetActive(parameters->State == State);
}

void EventBasedEnabler::OnDestroy() {
    if (!registered_) return;
    if (EventManager* bus = MainManager::ExistingBus())
        bus->Unregister(registeredEvent_, Listener::Of<&EventBasedEnabler::UpdateState>(this));
    registered_ = false;
}

STRONDEL_REGISTER(EventBasedEnabler, "EventBasedEnabler", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("ListenEvent", &EventBasedEnabler::ListenEvent)
    .Field("State", &EventBasedEnabler::State)
    .Field("disableOnInit", &EventBasedEnabler::disableOnInit)
    .Method("UpdateState", &EventBasedEnabler::UpdateState);
