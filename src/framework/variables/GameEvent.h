#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/variables/IGameEventListener.h"
#include "platform/content/DataAsset.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

// A data-asset event: listeners and actions registered at most once each.
class GameEvent : public platform::DataAsset {
public:
    using Action = std::function<void(Orbek::Managers::Events::EventArgs*)>;
    using ActionId = std::uint64_t;

    // Calls RaiseEvent on every listener, then every action, with `args`.
    void Invoke(Orbek::Managers::Events::EventArgs* args);
    void Register(IGameEventListener* listener);
    void Unregister(IGameEventListener* listener);
    // Actions are identified by the id returned at registration (a callable has no identity).
    ActionId RegisterAction(Action action);
    void UnregisterAction(ActionId id);

    std::size_t ListenerCount() const { return _Listeners.size(); }
    std::size_t ActionCount() const { return _Actions.size(); }

private:
    std::vector<std::pair<ActionId, Action>> _Actions;
    std::vector<IGameEventListener*> _Listeners;
    ActionId nextActionId_ = 1;
};
