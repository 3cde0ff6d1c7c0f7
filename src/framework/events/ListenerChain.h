#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "framework/events/Listener.h"

namespace Orbek::Managers::Events {

// The listeners of one event, in registration order, repeats allowed. Copy-on-write: a dispatch
// pins the current list by reference count and calls exactly those listeners, while a
// registration made meanwhile writes a fresh copy that the next dispatch sees. When nothing is
// dispatching, changes happen in place, so neither path allocates in steady play.
class ListenerChain {
public:
    void Append(const Listener& listener);
    // Removes the last listener equal to `listener`; false when there is none.
    bool RemoveLast(const Listener& listener);
    // Drops the listeners whose object has been destroyed; returns how many went.
    std::size_t RemoveDead();
    void Clear();

    bool Empty() const { return !listeners_ || listeners_->empty(); }
    std::size_t Count() const { return listeners_ ? listeners_->size() : 0; }
    std::size_t CountOf(const Listener& listener) const;
    // The listeners in order (a copy; for inspection, not for dispatch).
    std::vector<Listener> Listeners() const;

    // Calls every listener that was in the chain when the call began, in order, skipping those
    // whose object has since been destroyed (they are then dropped from the chain). A listener
    // that throws ends the dispatch and the error reaches the caller.
    void Invoke(EventArgs* args);

private:
    std::vector<Listener>& Writable();

    std::shared_ptr<std::vector<Listener>> listeners_;
};

}  // namespace Orbek::Managers::Events
