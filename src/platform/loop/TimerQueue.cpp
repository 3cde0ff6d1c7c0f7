/*
 * Keeps one-shot actions in entries_ and orders them through two heaps, one for each clock, whose
 * items refer to an entry by index and generation. Cancelling only marks the entry dead; its index
 * returns to free_ when RunHeap pops the heap item or SweepCancelled drops it. RunDue serves the
 * game heap, then the real heap, and sweeps last.
 */
#include "platform/loop/TimerQueue.h"

#include <algorithm>

#include "platform/base/Assert.h"
#include "platform/loop/Engine.h"
#include "platform/objects/ObjectRegistry.h"

namespace platform {
namespace {

// Min-heap on due time, ties broken by scheduling order.
struct Later {
    template <class T>
    bool operator()(const T& a, const T& b) const {
        // The standard heap functions keep the greatest item in front, so "greater" has to mean
        // later: due 1.0 comes to the front ahead of 2.0.
        return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }
};

// Lets a timer due at 0.1 run when rounding has left the clock at 0.0999999999.
constexpr double kEpsilon = 1e-9;
// Cancelled items a sweep leaves alone, so a queue that cancels little never sweeps.
constexpr std::size_t kSweepSlack = 32;

}  // namespace

TimerId TimerQueue::Schedule(double dueTime, TimeMode mode, ObjectId owner, std::function<void()> action,
                             std::string label) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[index];
    STRONDEL_ASSERT(!e.live);
    e.due = dueTime;
    e.sequence = nextSequence_++;
    e.action = std::move(action);
    e.label = std::move(label);
    e.owner = owner;
    // Remembered apart from the id, so that RunHeap can tell a timer without an owner from one
    // whose owner is gone.
    e.hasOwner = !owner.IsNone();
    e.live = true;
    e.mode = mode;
    e.generation += 1;
    if (e.generation == 0) e.generation = 1;
    auto& heap = mode == TimeMode::Game ? gameHeap_ : realHeap_;
    heap.push_back({e.due, e.sequence, index, e.generation});
    std::push_heap(heap.begin(), heap.end(), Later{});
    ++pending_;
    return {index, e.generation};
}

void TimerQueue::Cancel(TimerId id) {
    if (!IsPending(id)) return;
    Free(id.index);
}

bool TimerQueue::IsPending(TimerId id) const {
    return id.index < entries_.size() && entries_[id.index].live && entries_[id.index].generation == id.generation;
}

// Drops the action at once, releasing what it captured, but keeps the index out of free_: a heap
// item may still carry this generation.
void TimerQueue::Free(std::uint32_t index) {
    Entry& e = entries_[index];
    if (!e.live) return;
    STRONDEL_ASSERT(pending_ > 0);
    e.live = false;
    e.action = nullptr;
    e.label.clear();
    // The slot is recycled once its heap item is popped or swept out.
    --pending_;
}

void TimerQueue::RunHeap(std::vector<HeapItem>& heap, double now) {
    dueScratch_.clear();
    // All due items leave the heap before any action runs. A timer that an action adds to this
    // heap, even one already due, therefore waits for the next call, and an action that
    // reschedules itself cannot loop here.
    while (!heap.empty() && heap.front().due <= now + kEpsilon) {
        std::pop_heap(heap.begin(), heap.end(), Later{});
        dueScratch_.push_back(heap.back());
        heap.pop_back();
    }
    if (dueScratch_.empty()) return;
    // Scheduling order wins over due time within a batch: at 0.21, a timer due at 0.20 but
    // scheduled first runs before one due at 0.19.
    std::sort(dueScratch_.begin(), dueScratch_.end(),
              [](const HeapItem& a, const HeapItem& b) { return a.sequence < b.sequence; });
    // Actions may schedule more timers, which can grow entries_: take what is needed first.
    const std::size_t count = dueScratch_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const HeapItem item = dueScratch_[i];
        Entry& e = entries_[item.index];
        STRONDEL_ASSERT(e.generation == item.generation);  // a slot is reused only once its item is gone
        // Cancelled before its turn, perhaps by an earlier action of this batch; its item is out
        // of the heap, so the index can be reused.
        if (!e.live) {
            free_.push_back(item.index);
            continue;
        }
        std::function<void()> action = std::move(e.action);
        const std::string label = std::move(e.label);
        const Object* owner = e.hasOwner ? ObjectRegistry::Resolve(e.owner) : nullptr;
        const bool ownerGone = e.hasOwner && owner == nullptr;
        // Freed before the action runs, so inside the action its own id is no longer pending and a
        // new timer may take the slot.
        Free(item.index);
        free_.push_back(item.index);
        if (ownerGone || !action) continue;
        Engine::Contain(owner, label.empty() ? "Timer action" : label.c_str(), action);
    }
}

void TimerQueue::SweepCancelled() {
    const std::size_t items = gameHeap_.size() + realHeap_.size();
    // With 10 pending timers, up to 52 items are tolerated and the 53rd triggers the sweep.
    if (items <= pending_ * 2 + kSweepSlack) return;
    for (std::vector<HeapItem>* heap : {&gameHeap_, &realHeap_}) {
        std::size_t kept = 0;
        // Compacts in place: `kept` never passes the item being read, so no unread item is
        // overwritten. Removing items breaks the heap order, hence the rebuild below.
        for (const HeapItem& item : *heap) {
            STRONDEL_ASSERT(entries_[item.index].generation == item.generation);
            if (entries_[item.index].live) {
                (*heap)[kept++] = item;
            } else {
                free_.push_back(item.index);
            }
        }
        heap->resize(kept);
        std::make_heap(heap->begin(), heap->end(), Later{});
    }
}

void TimerQueue::RunDue(double gameTime, double realTime) {
    RunHeap(gameHeap_, gameTime);
    RunHeap(realHeap_, realTime);
    SweepCancelled();
}

void TimerQueue::Clear() {
    entries_.clear();
    free_.clear();
    gameHeap_.clear();
    realHeap_.clear();
    dueScratch_.clear();
    pending_ = 0;
}

}  // namespace platform
