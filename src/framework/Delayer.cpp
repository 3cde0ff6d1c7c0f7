#include "framework/Delayer.h"

#include <algorithm>
#include <cmath>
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

void ResetForNewRun() { Delayer::cancelledDelays.clear(); }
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
    engine->Schedule(
        platform::Time::Duration(duration), platform::TimeMode::Game, platform::ObjectId{},
        [id, dedicatedList, ownerId, action = std::move(action)] { Finish(id, dedicatedList, action, ownerId); },
        "Delayer");
    return id;
}

void Delayer::CancelDelay(std::int32_t delayId) {
    if (std::find(cancelledDelays.begin(), cancelledDelays.end(), delayId) == cancelledDelays.end()) {
        cancelledDelays.push_back(delayId);
    }
}

}  // namespace Orbek::Utility
