/*
 * Ties the component's lifetime to its place in the event's listener list and turns each raise
 * into a run of the authored trigger list.
 */
#include "framework/variables/GameEventListener.h"

#include "platform/reflection/TypeBuilder.h"

void GameEventListener::OnAwake() {
    if (GameEvent* event = _GameEvent.Get()) event->Register(this);
}

void GameEventListener::OnDestroy() {
    // The event holds a raw pointer to this component, which must be gone before the component is.
    if (GameEvent* event = _GameEvent.Get()) event->Unregister(this);
}

void GameEventListener::RaiseEvent(Orbek::Managers::Events::EventArgs*) { _GameEventTrigger.Invoke(); }

STRONDEL_REGISTER(GameEventListener, "GameEventListener", platform::TypeKind::Component)
    .Field("_GameEvent", &GameEventListener::_GameEvent)
    .Field("_GameEventTrigger", &GameEventListener::_GameEventTrigger)
    .Action("RaiseEvent", [](GameEventListener& self) { self.RaiseEvent(nullptr); });
