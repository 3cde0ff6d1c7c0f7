/*
 * Keeps one listener chain per event and dispatches to it by the event's number. Initialize must
 * run first: until then the table is empty, so Register and InvokeEvent only log an error.
 * Register, Unregister and InvokeEvent find their chain through Chain, while the stationary
 * channel has a chain of its own and skips that lookup. Marked registrations are also noted in a
 * list that AutoUnregister walks when a level finishes or restarts.
 */
#include "framework/events/EventManager.h"

#include <string>

#include "framework/events/EventHolder.h"
#include "platform/base/Log.h"

namespace Orbek::Managers::Events {

// Bound to the bare `this` with no owner id, so the bus must stay at the same address once
// Initialize has registered it.
Listener EventManager::Sweep() { return Listener::Of<&EventManager::AutoUnregister>(this); }

void EventManager::Initialize() {
    const EventHolder<EventArgs> holder;
    events.assign(static_cast<std::size_t>(EventTypesCount), holder.OnEvent);
    onStationary = events[static_cast<std::size_t>(EventTypes::OnStationary)];
    // Registered without the mark; otherwise the first sweep would remove itself and later levels
    // would not be swept.
    Register(EventTypes::LevelFinish, Sweep(), false);
    Register(EventTypes::LevelRestart, Sweep(), false);
}

// With 54 entries, 53 is the last value accepted; 54 and -1 are logged and give null. The result
// points into `events`, so do not keep it across another Initialize.
ListenerChain* EventManager::Chain(EventTypes eventType, const char* operation) {
    const auto value = static_cast<std::int32_t>(eventType);
    // Authored event fields can hold any number; the bus must not trust them.
    if (value < 0 || static_cast<std::size_t>(value) >= events.size()) {
        platform::Log::Error(std::string("EventManager.") + operation + ": no event " + std::to_string(value) +
                             (events.empty() ? " (the bus is not initialised)" : ""));
        return nullptr;
    }
    return &events[static_cast<std::size_t>(value)];
}

void EventManager::Register(EventTypes eventType, const Listener& callback, bool autoUnregister) {
    if (callback.IsEmpty()) {
        platform::Log::Error("EventManager.Register: empty listener for event " +
                             std::to_string(static_cast<std::int32_t>(eventType)));
        return;
    }
    ListenerChain* chain = Chain(eventType, "Register");
    if (!chain) return;
    chain->Append(callback);
    // One entry per registration, so a listener added twice with the mark is also removed twice by
    // the sweep.
    if (autoUnregister) autoUnregisterEvents.emplace_back(eventType, callback);
}

void EventManager::Unregister(EventTypes eventType, const Listener& callback) {
    if (ListenerChain* chain = Chain(eventType, "Unregister")) chain->RemoveLast(callback);
}

void EventManager::InvokeEvent(EventTypes eventType, EventArgs* eventArgs) {
    if (ListenerChain* chain = Chain(eventType, "InvokeEvent")) chain->Invoke(eventArgs);
}

void EventManager::AutoUnregister(EventArgs*) {
    // Unregister does not touch this list, so it can be walked here and cleared afterwards.
    for (const EventCallback& entry : autoUnregisterEvents) Unregister(entry.eventType, entry.callback);
    for (const EventCallback& entry : fastEvents) onStationary.RemoveLast(entry.callback);
    autoUnregisterEvents.clear();
}

void EventManager::RegisterOnStationary(const Listener& callback, bool autoUnregister) {
    if (callback.IsEmpty()) {
        platform::Log::Error("EventManager.RegisterOnStationary: empty listener");
        return;
    }
    onStationary.Append(callback);
    if (autoUnregister) fastEvents.emplace_back(EventTypes::OnStationary, callback);
}

void EventManager::UnregisterOnStationary(const Listener& callback) {
    onStationary.RemoveLast(callback);
    for (auto it = fastEvents.begin(); it != fastEvents.end(); ++it) {
        if (it->eventType == EventTypes::OnStationary) {
            fastEvents.erase(it);
            break;
        }
    }
}

void EventManager::RunOnStationary(Vector3Args* args) { onStationary.Invoke(args); }

}  // namespace Orbek::Managers::Events
