#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/objects/ObjectId.h"
#include "platform/objects/ObjectRegistry.h"

namespace platform {

// The components of one kind that need the frame's attention right now (playing particle
// systems, animators running a state machine), by id, in the order they joined. Everything else
// of that kind costs nothing per frame.
//
// T keeps its own slot: a member `std::uint32_t updateSlot_` (kNoSlot when not listed), with
// UpdateList<T> as a friend. Removal only blanks the entry; the list is compacted after a
// Step that found holes, so components may join and leave during the step's callbacks. Joiners wait for the next
// step. Nothing here allocates once the list has grown to its largest size.
template <class T>
class UpdateList {
public:
    static constexpr std::uint32_t kNoSlot = UINT32_MAX;

    void Add(T& item) {
        if (Listed(item)) return;
        // A list nobody steps (the render lists of a headless run) would otherwise keep every
        // blank a removal leaves; between steps the blanks are dropped once they are half of it.
        if (!stepping_ && entries_.size() >= kCompactFrom && entries_.size() >= 2 * count_) Compact();
        item.updateSlot_ = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back(item.Id());
        ++count_;
    }
    void Remove(T& item) {
        if (!Listed(item)) {
            item.updateSlot_ = kNoSlot;
            return;
        }
        entries_[item.updateSlot_] = ObjectId{};
        item.updateSlot_ = kNoSlot;
        --count_;
    }
    bool Listed(const T& item) const {
        return item.updateSlot_ < entries_.size() && entries_[item.updateSlot_] == item.Id();
    }
    std::size_t size() const { return count_; }
    // The entries held, listed or blanked.
    std::size_t slots() const { return entries_.size(); }

    // Calls step(T&) for every listed item. step may re-enter anything; it gets the item afresh
    // from its id, and must itself not hold it across a callback.
    template <class F>
    void Step(F&& step) {
        const bool outer = !stepping_;
        stepping_ = true;
        const std::size_t end = entries_.size();
        for (std::size_t i = 0; i < end && i < entries_.size(); ++i) {  // a step may Clear
            const ObjectId id = entries_[i];
            if (id.IsNone()) continue;
            Object* object = ObjectRegistry::Resolve(id);
            if (!object) {
                entries_[i] = ObjectId{};
                --count_;
                continue;
            }
            step(*static_cast<T*>(object));
        }
        if (!outer) return;
        stepping_ = false;
        // Only holes need compacting; a list of thousands walked every frame should not be
        // resolved twice when nothing left it.
        if (entries_.size() != count_) Compact();
    }

    void Clear() {
        entries_.clear();
        count_ = 0;
    }

private:
    void Compact() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const ObjectId id = entries_[i];
            if (id.IsNone()) continue;
            Object* object = ObjectRegistry::Resolve(id);
            if (!object) {
                --count_;
                continue;
            }
            static_cast<T*>(object)->updateSlot_ = static_cast<std::uint32_t>(kept);
            entries_[kept++] = id;
        }
        entries_.resize(kept);
    }

    static constexpr std::size_t kCompactFrom = 64;

    std::vector<ObjectId> entries_;
    std::size_t count_ = 0;
    bool stepping_ = false;
};

}  // namespace platform
