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
    ListenerChain() = default;
    // A copy shares the listeners (copy-on-write), not the dispatches under way.
    ListenerChain(const ListenerChain& other) : listeners_(other.listeners_) {}
    ListenerChain& operator=(const ListenerChain& other) {
        listeners_ = other.listeners_;
        return *this;
    }
    ~ListenerChain();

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
    // that throws ends the dispatch and the error reaches the caller. A listener may destroy the
    // chain itself (with the bus and the object that own it): the dispatch still ends as it
    // began, and touches the chain no more.
    void Invoke(EventArgs* args);

private:
    // A dispatch under way; the chain marks them all when it is destroyed.
    struct Dispatch {
        Dispatch* outer = nullptr;
        bool chainAlive = true;
    };

    std::vector<Listener>& Writable();

    std::shared_ptr<std::vector<Listener>> listeners_;
    Dispatch* dispatch_ = nullptr;  // the innermost dispatch of this chain under way
};

}  // namespace Orbek::Managers::Events
