#include "framework/timers/ReactiveTimers.h"

#include <utility>

#include "platform/base/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/objects/SceneObject.h"

namespace Orbek::Utility {
TimerDisposable ReactiveTimers::Delay(float second, std::function<void()> action) {
    return Start(second, std::move(action), false, nullptr);
}

TimerDisposable ReactiveTimers::Interval(float second, std::function<void()> action) {
    return Start(second, std::move(action), true, nullptr);
}

TimerDisposable ReactiveTimers::Delay(float second, std::function<void()> action, const platform::SceneObject& obj) {
    return Start(second, std::move(action), false, &obj);
}

TimerDisposable ReactiveTimers::Interval(float second, std::function<void()> action, const platform::SceneObject& obj) {
    return Start(second, std::move(action), true, &obj);
}

TimerDisposable ReactiveTimers::Start(float second, std::function<void()> action, bool repeat,
                                      const platform::SceneObject* obj) {
    auto state = std::make_shared<TimerDisposable::State>();
    state->action = std::move(action);
    // As written (0.1f is 0.1 s), so whole periods land on the frames they are meant to reach.
    state->period = platform::Time::Duration(second);
    state->start = platform::Time::GameTimePrecise();
    state->repeat = repeat;
    if (obj) state->owner = obj->Id();
    if (!platform::Engine::Current()) {
        platform::Log::Error("ReactiveTimers: no engine is running; the timer is not started");
        state->disposed = true;
    } else {
        Schedule(state);
    }
    return TimerDisposable(std::move(state));
}

void ReactiveTimers::Schedule(const std::shared_ptr<TimerDisposable::State>& state) {
    // A period of 0 or less (or NaN) comes due at once and so ticks once per frame: the queue
    // never runs an action scheduled while it is running due ones. For the same reason an
    // interval that fell behind catches up one tick per frame.
    ++state->booked;
    const double due = state->start + static_cast<double>(state->booked) * state->period;
    state->timer = platform::Engine::Require().timers().Schedule(
        due, platform::TimeMode::Game, state->owner, [state] { Fire(state); }, "ReactiveTimers");
}

void ReactiveTimers::Fire(const std::shared_ptr<TimerDisposable::State>& state) {
    state->timer = {};
    if (state->disposed) return;
    // The next tick is booked first so the action may dispose its own handle.
    if (state->repeat) {
        Schedule(state);
    } else {
        state->disposed = true;
    }
    try {
        if (state->action) state->action();
    } catch (...) {
        TimerDisposable(state).Dispose();
        throw;  // logged by the timer queue
    }
}

}  // namespace Orbek::Utility
