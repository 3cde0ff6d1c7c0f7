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

std::vector<std::int32_t> Delayer::cancelledDelays;

namespace {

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
    Delayer::cancelledDelays.clear();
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
    if (RemoveOne(Delayer::cancelledDelays, id)) return;
    if (!owner.IsNone() && platform::ObjectRegistry::Resolve(owner) == nullptr) return;
    if (dedicatedList) RemoveOne(*dedicatedList, id);
    if (action) action();
}

}  // namespace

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
    } while (std::find(cancelledDelays.begin(), cancelledDelays.end(), id) != cancelledDelays.end());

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

void Delayer::CancelDelay(std::int32_t delayId) {
    if (std::find(cancelledDelays.begin(), cancelledDelays.end(), delayId) == cancelledDelays.end()) {
        cancelledDelays.push_back(delayId);
    }
}

}  // namespace Orbek::Utility
