#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/objects/ObjectId.h"

namespace platform {

enum class TimeMode { Game, Real };

struct TimerId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool IsNone() const { return generation == 0; }
    friend bool operator==(TimerId a, TimerId b) { return a.index == b.index && a.generation == b.generation; }
};

// One-shot actions due at a game or real time. Each may have an owner: when the owner is gone
// the action is dropped silently. Actions that fall due in the same frame run in the order they
// were scheduled; each runs inside a containment point. A due time of infinity is never reached.
// A cancelled action's slot comes back by the end of the frame at the latest, so scheduling and
// cancelling every frame, even while game time stands still, does not grow the queue.
class TimerQueue {
public:
    // `dueTime` is absolute, on the clock of `mode`.
    TimerId Schedule(double dueTime, TimeMode mode, ObjectId owner, std::function<void()> action,
                     std::string label = {});
    void Cancel(TimerId id);
    bool IsPending(TimerId id) const;
    // Runs every action due at the given clocks.
    void RunDue(double gameTime, double realTime);
    std::size_t PendingCount() const { return pending_; }
    void Clear();

private:
    struct Entry {
        double due = 0.0;
        std::uint64_t sequence = 0;
        std::function<void()> action;
        std::string label;
        ObjectId owner;
        bool hasOwner = false;
        bool live = false;
        TimeMode mode = TimeMode::Game;
        std::uint32_t generation = 0;
    };
    struct HeapItem {
        double due;
        std::uint64_t sequence;
        std::uint32_t index;
        std::uint32_t generation;
    };
    void RunHeap(std::vector<HeapItem>& heap, double now);
    void Free(std::uint32_t index);
    // Drops the heap items of cancelled actions once they outnumber the pending ones.
    void SweepCancelled();

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    std::vector<HeapItem> gameHeap_;
    std::vector<HeapItem> realHeap_;
    std::vector<HeapItem> dueScratch_;
    std::uint64_t nextSequence_ = 1;
    std::size_t pending_ = 0;
};

}  // namespace platform
