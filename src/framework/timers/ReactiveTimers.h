#pragma once

#include <functional>

#include "framework/timers/TimerDisposable.h"

namespace platform {
class SceneObject;
}

namespace Orbek::Utility {

// One-shot and repeating timers in scaled game time, each stopped by disposing its handle. An
// action that throws is logged and ends its timer.
class ReactiveTimers {
public:
    ReactiveTimers() = delete;

    // Runs `action` once, `second` seconds from now.
    static TimerDisposable Delay(float second, std::function<void()> action);
    // Runs `action` every `second` seconds (at most once per frame) until disposed.
    static TimerDisposable Interval(float second, std::function<void()> action);
    // The same, also disposed when `obj` is destroyed.
    static TimerDisposable Delay(float second, std::function<void()> action, const platform::SceneObject& obj);
    static TimerDisposable Interval(float second, std::function<void()> action, const platform::SceneObject& obj);

private:
    static TimerDisposable Start(float second, std::function<void()> action, bool repeat,
                                 const platform::SceneObject* obj);
    static void Schedule(const std::shared_ptr<TimerDisposable::State>& state);
    static void Fire(const std::shared_ptr<TimerDisposable::State>& state);
};

}  // namespace Orbek::Utility
