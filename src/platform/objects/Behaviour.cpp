/*
 * Runs a behaviour's routines and delayed calls through the engine's scheduler and timer queue,
 * keeping only ids and name hashes on its own side. Starting either one requires an engine, while
 * stopping, cancelling and asking skip the engine's part when there is none. The call list may
 * still hold ids whose timers are no longer pending, so queries ask the timer queue instead of
 * relying on the list.
 */
#include "platform/objects/Behaviour.h"

#include <vector>

#include <algorithm>
#include <string>

#include "platform/base/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"

namespace platform {
namespace {

std::uint64_t HashName(std::string_view name) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : name) {
        // Without the cast, a signed char from 0x80 up would sign-extend and flip the upper bits
        // of the hash too.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

Behaviour::~Behaviour() {
    if (Engine* engine = Engine::Current()) engine->OnBehaviourDestroyed(*this);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the engine is told, so whatever it runs in response already reads the new
    // value.
    enabled_ = enabled;
    if (Engine* engine = Engine::Current()) engine->OnBehaviourEnabledChanged(*this);
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    Engine& engine = Engine::Require();
    // Like the engine it stands in for, a routine cannot start on an inactive object.
    if (!live_) {
        Log::Error("Routine couldn't be started because " + ToString() + " is inactive or disabled");
        return {};
    }
    return engine.routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) {
    if (Engine* engine = Engine::Current()) engine->routines().Stop(id);
}

void Behaviour::StopAllRoutines() {
    Engine* engine = Engine::Current();
    std::vector<RoutineId> list;
    // Emptying the member first keeps the loop below valid even if routines_ changes while a
    // routine is being stopped.
    list.swap(routines_);
    if (engine) {
        for (RoutineId id : list) engine->routines().Stop(id);
    }
    // The list's storage comes back, so a behaviour that restarts its routine at every step (a
    // cast's animation) allocates nothing for it.
    if (routines_.empty()) {
        list.clear();
        routines_.swap(list);
    }
}

bool Behaviour::IsRoutineRunning(RoutineId id) const {
    Engine* engine = Engine::Current();
    return engine && engine->routines().IsRunning(id);
}

void Behaviour::CallAfter(float seconds, std::string_view name, std::function<void()> call) {
    Engine& engine = Engine::Require();
    TimerQueue& timers = engine.timers();
    // Drops finished calls first so their places are reused: with both inline entries finished,
    // the new call takes the first one and needs no heap list.
    calls_.remove_if([&timers](const NamedCall& c) { return !timers.IsPending(c.id); });
    const TimerId id =
        engine.Schedule(Time::Duration(seconds), TimeMode::Game, Id(), std::move(call), std::string(name));
    calls_.push_back({id, HashName(name)});
}

void Behaviour::CancelCalls() {
    Engine* engine = Engine::Current();
    if (engine) {
        for (const NamedCall& c : calls_) engine->timers().Cancel(c.id);
    }
    calls_.clear();
}

void Behaviour::CancelCalls(std::string_view name) {
    const std::uint64_t hash = HashName(name);
    Engine* engine = Engine::Current();
    // Several calls may share a name, and all of them go. The predicate also cancels the timer,
    // which works because it runs once per entry.
    calls_.remove_if([&](const NamedCall& c) {
        if (c.nameHash != hash) return false;
        if (engine) engine->timers().Cancel(c.id);
        return true;
    });
}

bool Behaviour::IsCallPending(std::string_view name) const {
    const std::uint64_t hash = HashName(name);
    Engine* engine = Engine::Current();
    if (!engine) return false;
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const NamedCall& c) { return c.nameHash == hash && engine->timers().IsPending(c.id); });
}

// Can be lower than the list's size, since finished calls stay listed until the next CallAfter or
// cancel.
std::size_t Behaviour::PendingCallCount() const {
    Engine* engine = Engine::Current();
    if (!engine) return 0;
    return static_cast<std::size_t>(std::count_if(
        calls_.begin(), calls_.end(), [&](const NamedCall& c) { return engine->timers().IsPending(c.id); }));
}

}  // namespace platform
