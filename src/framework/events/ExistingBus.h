#pragma once

namespace Orbek::Managers {
namespace Events {
class EventManager;
}

// The event bus of the running main manager, or none when there is no main manager or it has no
// bus yet: for a file that raises or listens for events and needs nothing else of the managers.
Events::EventManager* ExistingBus();

}  // namespace Orbek::Managers
