#pragma once

namespace Orbek::Managers::Events {

// Common base of every record that travels with an event. Raisers own the record; it lives for
// the dispatch, so a listener that needs it later keeps a copy, never the pointer.
class EventArgs {
public:
    EventArgs() = default;
    EventArgs(const EventArgs&) = default;
    EventArgs& operator=(const EventArgs&) = default;
    virtual ~EventArgs() = default;
};

}  // namespace Orbek::Managers::Events
