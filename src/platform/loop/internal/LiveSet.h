#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/Assert.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/ObjectId.h"

namespace platform {

// The behaviours between OnEnable and OnDisable, in the order they went live, each with the frame
// callbacks it takes (plus kStarted once it has started), so a frame pass skips the behaviours a
// callback does not concern without touching them.
//
// A behaviour that goes dormant leaves a hole that the pass steps over; holes are closed by
// Compact at the end of the frame, so an index taken before a callback stays valid after it.
// Costs: go live and go dormant O(1), a pass O(entries), nothing allocated in steady play.
class LiveSet {
public:
    static constexpr unsigned kStarted = 8u;

    void GoLive(Behaviour& behaviour) {
        STRONDEL_ASSERT(!behaviour.live_);
        behaviour.live_ = true;
        behaviour.liveIndex_ = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back({&behaviour, behaviour.frameCallbacks_ | (behaviour.started_ ? kStarted : 0u)});
        ++count_;
    }

    void GoDormant(Behaviour& behaviour) {
        STRONDEL_ASSERT(behaviour.live_);
        STRONDEL_ASSERT(count_ > 0);
        behaviour.live_ = false;
        if (behaviour.liveIndex_ < entries_.size() && entries_[behaviour.liveIndex_].behaviour == &behaviour) {
            entries_[behaviour.liveIndex_] = Entry{};
            holes_ = true;
        }
        behaviour.liveIndex_ = UINT32_MAX;
        --count_;
    }

    // From now on the frame passes include it.
    void MarkStarted(Behaviour& behaviour) {
        if (behaviour.liveIndex_ < entries_.size()) entries_[behaviour.liveIndex_].callbacks |= kStarted;
    }

    // Calls `visit(behaviour)` for every started behaviour that takes `callback` and was live when
    // the pass began: the ones that go live meanwhile wait for the next frame. `visit` may make
    // any behaviour go live or dormant, but not Compact or Clear the set: the engine does those
    // after the frame's last pass (which is why Shutdown waits for the end of a frame).
    template <class F>
    void Pass(unsigned callback, F&& visit) {
        const unsigned wanted = callback | kStarted;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            STRONDEL_ASSERT(count <= entries_.size());
            if ((entries_[i].callbacks & wanted) != wanted) continue;
            Behaviour* behaviour = entries_[i].behaviour;
            STRONDEL_ASSERT(behaviour != nullptr && behaviour->live_ && behaviour->liveIndex_ == i);
            visit(*behaviour);
        }
    }

    // The ids of every live behaviour, for a walk whose callbacks may change the set.
    void CollectIds(std::vector<ObjectId>& out) const {
        for (const Entry& entry : entries_) {
            if (entry.behaviour) out.push_back(entry.behaviour->Id());
        }
    }

    void Compact() {
        if (!holes_) return;
        std::size_t out = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (Behaviour* behaviour = entries_[i].behaviour) {
                behaviour->liveIndex_ = static_cast<std::uint32_t>(out);
                entries_[out++] = entries_[i];
            }
        }
        entries_.resize(out);
        holes_ = false;
        STRONDEL_ASSERT(out == count_);
    }

    void Clear() {
        for (const Entry& entry : entries_) {
            if (entry.behaviour) {
                entry.behaviour->live_ = false;
                entry.behaviour->liveIndex_ = UINT32_MAX;
            }
        }
        entries_.clear();
        count_ = 0;
        holes_ = false;
    }

    std::size_t Count() const { return count_; }

private:
    struct Entry {
        Behaviour* behaviour = nullptr;
        unsigned callbacks = 0;
    };
    std::vector<Entry> entries_;
    std::size_t count_ = 0;
    bool holes_ = false;
};

}  // namespace platform
