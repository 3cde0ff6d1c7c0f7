/*
 * Keeps a listener vector that can be changed while it is being called. The changing methods look
 * at the vector's reference count: at one they edit in place, above one they leave that vector to
 * its other holders and move to another. Invoke holds its own reference, so its loop never sees an
 * edit. It also links a stack record into dispatch_, through which the destructor tells running
 * dispatches that the chain is gone.
 */
#include "framework/events/ListenerChain.h"

#include <algorithm>

namespace Orbek::Managers::Events {

ListenerChain::~ListenerChain() {
    // Nested dispatches each have a record, so the whole list is walked; an unmarked one would
    // make its Scope write dispatch_ into a destroyed chain.
    for (Dispatch* dispatch = dispatch_; dispatch; dispatch = dispatch->outer) dispatch->chainAlive = false;
}

std::vector<Listener>& ListenerChain::Writable() {
    if (!listeners_) {
        listeners_ = std::make_shared<std::vector<Listener>>();
    } else if (listeners_.use_count() > 1) {
        // A dispatch holds the current list: write a copy, leaving the dead behind.
        auto copy = std::make_shared<std::vector<Listener>>();
        // The extra slot takes Append's push_back without a second allocation.
        copy->reserve(listeners_->size() + 1);
        for (const Listener& listener : *listeners_) {
            if (listener.IsAlive()) copy->push_back(listener);
        }
        listeners_ = std::move(copy);
    }
    return *listeners_;
}

void ListenerChain::Append(const Listener& listener) { Writable().push_back(listener); }

bool ListenerChain::RemoveLast(const Listener& listener) {
    if (!listeners_) return false;
    const auto& current = *listeners_;
    const auto found = std::find(current.rbegin(), current.rend(), listener);
    if (found == current.rend()) return false;
    // Turns the reverse position into a forward one: for A in [A, B, A], rend - found is 3, so
    // index is 2, the later A.
    const std::size_t index = static_cast<std::size_t>(current.rend() - found) - 1;
    if (listeners_.use_count() == 1) {
        listeners_->erase(listeners_->begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }
    // This copy keeps dead listeners, unlike Writable's, because dropping them would shift the
    // positions that index refers to.
    auto copy = std::make_shared<std::vector<Listener>>();
    copy->reserve(current.size());
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (i != index) copy->push_back(current[i]);
    }
    listeners_ = std::move(copy);
    return true;
}

std::size_t ListenerChain::RemoveDead() {
    if (!listeners_) return 0;
    const auto& current = *listeners_;
    // Counted before Writable, whose copy may already lack the dead: a pinned [live, dead, dead]
    // still returns 2.
    const auto dead = std::count_if(current.begin(), current.end(), [](const Listener& l) { return !l.IsAlive(); });
    if (dead == 0) return 0;
    std::vector<Listener>& list = Writable();  // a copy, if pinned, already leaves them out
    list.erase(std::remove_if(list.begin(), list.end(), [](const Listener& l) { return !l.IsAlive(); }), list.end());
    return static_cast<std::size_t>(dead);
}

void ListenerChain::Clear() {
    if (!listeners_) return;
    if (listeners_.use_count() == 1) {
        listeners_->clear();
    } else {
        // Running dispatches go on through the old vector; the next Append starts a new one.
        listeners_.reset();
    }
}

std::size_t ListenerChain::CountOf(const Listener& listener) const {
    if (!listeners_) return 0;
    return static_cast<std::size_t>(std::count(listeners_->begin(), listeners_->end(), listener));
}

std::vector<Listener> ListenerChain::Listeners() const { return listeners_ ? *listeners_ : std::vector<Listener>{}; }

void ListenerChain::Invoke(EventArgs* args) {
    if (Empty()) return;
    // Pins this dispatch's listeners: changes made by them go to a copy.
    const std::shared_ptr<std::vector<Listener>> snapshot = listeners_;
    // Registers the dispatch with the chain for its length, however it ends.
    struct Scope {
        ListenerChain* chain;
        Dispatch dispatch;
        explicit Scope(ListenerChain* c) : chain(c), dispatch{c->dispatch_} { chain->dispatch_ = &dispatch; }
        ~Scope() {
            if (dispatch.chainAlive) chain->dispatch_ = dispatch.outer;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    } scope(this);
    bool sawDead = false;
    for (const Listener& listener : *snapshot) {
        if (!listener.IsAlive()) {
            sawDead = true;
            continue;
        }
        listener(args);
    }
    // The flag is read from the local record, so a destroyed chain is not touched. A listener that
    // throws skips this step, and the dead wait for a later dispatch.
    if (sawDead && scope.dispatch.chainAlive) RemoveDead();
}

}  // namespace Orbek::Managers::Events
