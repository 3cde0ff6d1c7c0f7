/*
 * Delivers a raise to the registered listeners first and the callable actions second, both in
 * registration order. Listeners are held as raw pointers, so each one must unregister before it is
 * destroyed. Actions are removed by the id handed out when they were added.
 */
#include "framework/variables/GameEvent.h"

#include <algorithm>

#include "platform/reflection/TypeBuilder.h"

void GameEvent::Invoke(Orbek::Managers::Events::EventArgs* args) {
    // Snapshots: a listener may unregister itself while being called.
    const auto listeners = _Listeners;
    for (IGameEventListener* listener : listeners) {
        // Skips a listener that an earlier one unregistered during this raise, since its pointer
        // may already dangle. One registered meanwhile waits for the next raise.
        if (std::find(_Listeners.begin(), _Listeners.end(), listener) != _Listeners.end()) listener->RaiseEvent(args);
    }
    const auto actions = _Actions;
    for (const auto& entry : actions) {
        if (entry.second) entry.second(args);
    }
}

void GameEvent::Register(IGameEventListener* listener) {
    if (!listener) return;
    if (std::find(_Listeners.begin(), _Listeners.end(), listener) == _Listeners.end()) _Listeners.push_back(listener);
}

void GameEvent::Unregister(IGameEventListener* listener) {
    _Listeners.erase(std::remove(_Listeners.begin(), _Listeners.end(), listener), _Listeners.end());
}

GameEvent::ActionId GameEvent::RegisterAction(Action action) {
    // Ids count up from 1 and are not handed out again after removal, so an old id cannot remove a
    // newer action.
    const ActionId id = nextActionId_++;
    _Actions.emplace_back(id, std::move(action));
    return id;
}

void GameEvent::UnregisterAction(ActionId id) {
    _Actions.erase(std::remove_if(_Actions.begin(), _Actions.end(), [id](const auto& e) { return e.first == id; }),
                   _Actions.end());
}

STRONDEL_REGISTER(GameEvent, "GameEvent", platform::TypeKind::DataAsset);
