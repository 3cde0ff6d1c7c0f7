#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/Assert.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/ObjectId.h"

namespace platform {

// The behaviours between OnEnable and OnDisable, in the order they went live; beside them, for
// each frame callback, the same order restricted to the behaviours whose type takes it. A frame
// pass walks only its own list, so the many behaviours that take no frame callback (most of an
// enemy's) cost nothing per frame.
//
// A behaviour that goes dormant leaves a hole in each list that a pass steps over; holes are
// closed by Compact at the end of the frame, so an index taken before a callback stays valid
// after it. Costs: go live and go dormant O(1), a pass O(its list), nothing allocated in steady
// play.
class LiveSet {
public:
    void GoLive(Behaviour& behaviour) {
        STRONDEL_ASSERT(!behaviour.live_);
        behaviour.live_ = true;
        behaviour.liveIndex_ = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back(&behaviour);
        for (std::size_t k = 0; k < kPasses; ++k) {
            if ((behaviour.frameCallbacks_ & (1u << k)) == 0) continue;
            behaviour.passIndex_[k] = static_cast<std::uint32_t>(passes_[k].size());
            passes_[k].push_back(&behaviour);
        }
        ++count_;
    }

    void GoDormant(Behaviour& behaviour) {
        STRONDEL_ASSERT(behaviour.live_);
        STRONDEL_ASSERT(count_ > 0);
        behaviour.live_ = false;
        Vacate(entries_, entriesHole_, behaviour.liveIndex_, behaviour);
        for (std::size_t k = 0; k < kPasses; ++k) Vacate(passes_[k], passHoles_[k], behaviour.passIndex_[k], behaviour);
        --count_;
    }

    // Calls `visit(behaviour)` for every started behaviour that takes `callback` (one of
    // Behaviour::FrameCallback) and was live when the pass began: the ones that go live meanwhile
    // wait for the next frame. `visit` may make any behaviour go live or dormant, but not Compact
    // or Clear the set: the engine does those after the frame's last pass (which is why Shutdown
    // waits for the end of a frame).
    template <class F>
    void Pass(unsigned callback, F&& visit) {
        STRONDEL_ASSERT(std::has_single_bit(callback) && callback <= Behaviour::kAllFrameCallbacks);
        std::vector<Behaviour*>& list = passes_[static_cast<std::size_t>(std::countr_zero(callback))];
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count; ++i) {
            STRONDEL_ASSERT(count <= list.size());
            Behaviour* behaviour = list[i];
            if (!behaviour || !behaviour->started_) continue;
            STRONDEL_ASSERT(behaviour->live_);
            visit(*behaviour);
        }
    }

    // The ids of every live behaviour, for a walk whose callbacks may change the set.
    void CollectIds(std::vector<ObjectId>& out) const {
        for (const Behaviour* behaviour : entries_) {
            if (behaviour) out.push_back(behaviour->Id());
        }
    }

    void Compact() {
        CompactList(entries_, entriesHole_, [](Behaviour& b) -> std::uint32_t& { return b.liveIndex_; });
        STRONDEL_ASSERT(entries_.size() == count_);
        for (std::size_t k = 0; k < kPasses; ++k) {
            CompactList(passes_[k], passHoles_[k], [k](Behaviour& b) -> std::uint32_t& { return b.passIndex_[k]; });
        }
    }

    void Clear() {
        for (Behaviour* behaviour : entries_) {
            if (behaviour) {
                behaviour->live_ = false;
                behaviour->liveIndex_ = UINT32_MAX;
                behaviour->passIndex_.fill(UINT32_MAX);
            }
        }
        entries_.clear();
        for (auto& list : passes_) list.clear();
        entriesHole_ = kNoHole;
        passHoles_.fill(kNoHole);
        count_ = 0;
    }

    std::size_t Count() const { return count_; }

private:
    static constexpr std::size_t kPasses = 3;  // OnUpdate, OnLateUpdate, OnFixedUpdate, by bit
    static_assert(Behaviour::kAllFrameCallbacks == (1u << kPasses) - 1);

    static constexpr std::size_t kNoHole = SIZE_MAX;

    static void Vacate(std::vector<Behaviour*>& list, std::size_t& firstHole, std::uint32_t& index,
                       const Behaviour& behaviour) {
        if (index < list.size() && list[index] == &behaviour) {
            list[index] = nullptr;
            firstHole = std::min<std::size_t>(firstHole, index);
        }
        index = UINT32_MAX;
    }

    // What lies before the first hole stays where it is, untouched: pooled objects come and go at
    // the lists' ends, so most frames move only a few entries there.
    template <class IndexOf>
    static void CompactList(std::vector<Behaviour*>& list, std::size_t& firstHole, IndexOf indexOf) {
        if (firstHole == kNoHole) return;
        std::size_t out = firstHole;
        for (std::size_t i = firstHole; i < list.size(); ++i) {
            Behaviour* behaviour = list[i];
            if (!behaviour) continue;
            indexOf(*behaviour) = static_cast<std::uint32_t>(out);
            list[out++] = behaviour;
        }
        list.resize(out);
        firstHole = kNoHole;
    }

    std::vector<Behaviour*> entries_;
    std::array<std::vector<Behaviour*>, kPasses> passes_;
    std::size_t entriesHole_ = kNoHole;  // the first hole of each list, or kNoHole
    std::array<std::size_t, kPasses> passHoles_{kNoHole, kNoHole, kNoHole};
    std::size_t count_ = 0;
};

}  // namespace platform
