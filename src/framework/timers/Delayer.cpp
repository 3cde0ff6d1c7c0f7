#include "framework/timers/Delayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/objects/Object.h"
#include "platform/objects/ObjectRegistry.h"

namespace Orbek::Utility {

namespace {

// The cancelled ids, with a hash index beside the list: every hit on an enemy cancels its last
// react timer, so thousands of cancels may wait for their end times, and drawing an id, cancelling
// and reaching an end time must not each walk them all. Linear probing with backward-shift
// removal; the table grows with the most ids cancelled at once and is never shrunk.
class CancelledIds {
public:
    const std::vector<std::int32_t>& List() const { return list_; }

    bool Contains(std::int32_t id) const { return !table_.empty() && table_[SlotOf(id)].position != kEmpty; }

    void Add(std::int32_t id) {
        if (Contains(id)) return;
        if ((list_.size() + 1) * 2 > table_.size()) Rehash(std::max<std::size_t>(64, table_.size() * 2));
        const auto position = static_cast<std::uint32_t>(list_.size());
        list_.push_back(id);
        table_[SlotOf(id)] = {id, position};
    }

    bool Remove(std::int32_t id) {
        if (table_.empty()) return false;
        std::size_t slot = SlotOf(id);
        if (table_[slot].position == kEmpty) return false;
        const std::uint32_t position = table_[slot].position;
        EraseSlot(slot);
        // The list's last id fills the hole.
        const std::int32_t last = list_.back();
        list_.pop_back();
        if (position < list_.size()) {
            list_[position] = last;
            table_[SlotOf(last)].position = position;
        }
        return true;
    }

    void Clear() {
        list_.clear();
        for (Slot& slot : table_) slot = Slot{};
    }

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    struct Slot {
        std::int32_t id = 0;
        std::uint32_t position = kEmpty;
    };

    std::size_t Home(std::int32_t id) const {
        return (static_cast<std::uint32_t>(id) * 2654435769u) & (table_.size() - 1);
    }
    // The slot holding `id`, or the empty slot where it would go.
    std::size_t SlotOf(std::int32_t id) const {
        std::size_t slot = Home(id);
        while (table_[slot].position != kEmpty && table_[slot].id != id) slot = (slot + 1) & (table_.size() - 1);
        return slot;
    }
    void EraseSlot(std::size_t hole) {
        const std::size_t mask = table_.size() - 1;
        table_[hole] = Slot{};
        for (std::size_t next = (hole + 1) & mask; table_[next].position != kEmpty; next = (next + 1) & mask) {
            // An entry moves back into the hole unless its home lies cyclically in (hole, next].
            const std::size_t home = Home(table_[next].id);
            if (((next - home) & mask) >= ((next - hole) & mask)) {
                table_[hole] = table_[next];
                table_[next] = Slot{};
                hole = next;
            }
        }
    }
    void Rehash(std::size_t size) {
        table_.assign(size, Slot{});
        list_.reserve(size / 2);
        for (std::size_t i = 0; i < list_.size(); ++i) {
            table_[SlotOf(list_[i])] = {list_[i], static_cast<std::uint32_t>(i)};
        }
    }

    std::vector<std::int32_t> list_;
    std::vector<Slot> table_;  // a power of two, at least twice the list
};
CancelledIds g_cancelled;

// The records of the timers waiting in the engine's queue. The queued call carries only a slot
// and its generation, small enough for std::function to hold without the heap, so a steady
// stream of timers (every enemy re-targets and checks its attack range this way) allocates
// nothing once the slots cover the most timers pending at once.
struct Pending {
    std::int32_t id = 0;
    std::vector<std::int32_t>* dedicatedList = nullptr;
    platform::ObjectId owner;
    std::function<void()> action;
    std::uint32_t generation = 0;
};
std::vector<Pending> g_pending;
std::vector<std::uint32_t> g_freePending;

void ResetForNewRun() {
    g_cancelled.Clear();
    // The queue of the last run is gone, so are its calls to these slots; generations go on.
    for (std::uint32_t i = 0; i < g_pending.size(); ++i) {
        if (g_pending[i].action) {
            g_pending[i].action = nullptr;
            ++g_pending[i].generation;
            g_freePending.push_back(i);
        }
    }
}
const bool g_registered = platform::Engine::AddRunReset(&ResetForNewRun);

bool RemoveOne(std::vector<std::int32_t>& list, std::int32_t id) {
    const auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// What a timer does when its end time is reached.
void Finish(std::int32_t id, std::vector<std::int32_t>* dedicatedList, const std::function<void()>& action,
            platform::ObjectId owner) {
    if (g_cancelled.Remove(id)) return;
    if (!owner.IsNone() && platform::ObjectRegistry::Resolve(owner) == nullptr) return;
    if (dedicatedList) RemoveOne(*dedicatedList, id);
    if (action) action();
}

}  // namespace

const std::vector<std::int32_t>& Delayer::cancelledDelays = g_cancelled.List();

std::int32_t Delayer::Delay(float duration, std::function<void()> action, std::vector<std::int32_t>* dedicatedList) {
    return Start(nullptr, duration, std::move(action), dedicatedList);
}

std::int32_t Delayer::Delay(const platform::Object& owner, float duration, std::function<void()> action,
                            std::vector<std::int32_t>* dedicatedList) {
    return Start(&owner, duration, std::move(action), dedicatedList);
}

std::int32_t Delayer::Start(const platform::Object* owner, float duration, std::function<void()> action,
                            std::vector<std::int32_t>* dedicatedList) {
    (void)g_registered;
    std::int32_t id;
    do {
        id = platform::Random::Range(0, std::numeric_limits<std::int32_t>::max());
    } while (g_cancelled.Contains(id));

    const platform::ObjectId ownerId = owner ? owner->Id() : platform::ObjectId{};
    // Not "duration <= 0": a NaN end time is reached at the first check too.
    if (!(duration > 0.0f)) {
        if (dedicatedList) dedicatedList->push_back(id);
        platform::Engine::Contain(owner, "Delayer", [&] { Finish(id, dedicatedList, action, ownerId); });
        return id;
    }

    platform::Engine* engine = platform::Engine::Current();
    if (!engine) {
        platform::Log::Error("Delayer.Delay: no engine is running; the action is dropped");
        return id;
    }
    if (dedicatedList) dedicatedList->push_back(id);
    // An infinite delay never reaches its end: nothing to schedule, the id stays pending.
    if (std::isinf(duration)) return id;
    // The owner check is done here rather than by the queue, so a cancelled id still leaves
    // cancelledDelays when its owner is gone.
    std::uint32_t slot;
    if (g_freePending.empty()) {
        slot = static_cast<std::uint32_t>(g_pending.size());
        g_pending.emplace_back();
    } else {
        slot = g_freePending.back();
        g_freePending.pop_back();
    }
    Pending& pending = g_pending[slot];
    pending.id = id;
    pending.dedicatedList = dedicatedList;
    pending.owner = ownerId;
    pending.action = action ? std::move(action) : std::function<void()>([] {});
    const std::uint32_t generation = pending.generation;
    engine->Schedule(
        platform::Time::Duration(duration), platform::TimeMode::Game, platform::ObjectId{},
        [slot, generation] {
            if (slot >= g_pending.size() || g_pending[slot].generation != generation) return;
            // Taken out before the call: the action may start timers that reuse or move the slots.
            Pending& due = g_pending[slot];
            const std::function<void()> action = std::move(due.action);
            const std::int32_t dueId = due.id;
            std::vector<std::int32_t>* list = due.dedicatedList;
            const platform::ObjectId owner = due.owner;
            due.action = nullptr;
            ++due.generation;
            g_freePending.push_back(slot);
            Finish(dueId, list, action, owner);
        },
        "Delayer");
    return id;
}

void Delayer::CancelDelay(std::int32_t delayId) { g_cancelled.Add(delayId); }

}  // namespace Orbek::Utility
