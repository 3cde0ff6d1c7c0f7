#pragma once

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/base/PlatformError.h"

namespace platform {

// A stack of inactive objects with hooks for creation, take, give-back and drop. Giving back to a
// full pool drops the object (a maximum of 0 keeps nothing); with the collection check on, giving
// back one already held fails.
//
// Each object is given back at most once per take: the pool knows which objects it handed out, so
// one that was already given back or dropped (or never came from it) is ignored, and a give-back
// of the same object from inside its own give-back hook is ignored too (it would otherwise be
// stored twice and later handed to two takers). Cost: a give-back searches the objects out, and
// the held ones when checking.
template <class T>
class ObjectPool {
public:
    struct Hooks {
        std::function<T()> create;
        std::function<void(T&)> onGet;
        std::function<void(T&)> onRelease;
        std::function<void(T&)> onDestroy;
    };

    ObjectPool(Hooks hooks, bool collectionCheck, int defaultCapacity, int maxSize)
        : hooks_(std::move(hooks)), collectionCheck_(collectionCheck), maxSize_(maxSize < 0 ? 0 : maxSize) {
        if (defaultCapacity > 0) inactive_.reserve(static_cast<std::size_t>(defaultCapacity));
    }

    T Get() {
        T item{};
        if (inactive_.empty()) {
            item = hooks_.create ? hooks_.create() : T{};
            ++countAll_;
        } else {
            item = inactive_.back();
            inactive_.pop_back();
        }
        out_.push_back(item);
        if (hooks_.onGet) hooks_.onGet(item);
        return item;
    }

    void Release(T item) {
        if (collectionCheck_ && Contains(item)) {
            throw PlatformError("Trying to release an object that has already been released to the pool.");
        }
        // Not out: already given back or dropped, not one of ours, or being given back further up
        // the stack (its own hook gave it back again).
        const auto out = std::find(out_.begin(), out_.end(), item);
        if (out == out_.end()) return;
        out_.erase(out);
        if (hooks_.onRelease) hooks_.onRelease(item);
        if (static_cast<int>(inactive_.size()) < maxSize_) {
            inactive_.push_back(item);
        } else {
            --countAll_;
            if (hooks_.onDestroy) hooks_.onDestroy(item);
        }
    }

    bool Contains(const T& item) const {
        return std::find(inactive_.begin(), inactive_.end(), item) != inactive_.end();
    }

    // Drops every inactive object.
    void Clear() {
        auto items = std::move(inactive_);
        inactive_.clear();
        for (T& item : items) {
            --countAll_;
            if (hooks_.onDestroy) hooks_.onDestroy(item);
        }
    }

    int CountInactive() const { return static_cast<int>(inactive_.size()); }
    int CountAll() const { return countAll_; }
    int CountActive() const { return countAll_ - CountInactive(); }

private:
    Hooks hooks_;
    bool collectionCheck_;
    int maxSize_;
    int countAll_ = 0;
    std::vector<T> inactive_;
    // Handed out and not yet given back.
    std::vector<T> out_;
};

}  // namespace platform
