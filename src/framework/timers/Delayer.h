#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {
class Object;
}

namespace Orbek::Utility {

// One-shot actions after a delay in scaled game time, identified by an integer id. Timers are
// tested once per frame and fire in the frame where their end time is reached, so they stand
// still while the time scale is 0. A delay of 0 or less runs the action inside Delay, before it
// returns. Errors raised by an action are logged and end only that timer.
class Delayer {
public:
    Delayer() = delete;

    // Starts a timer and returns its id. When `dedicatedList` is given the id is kept in it until
    // the timer fires (the caller cancels all its pending timers through it); the list must
    // outlive the timer, or the overload with an owner must be used.
    static std::int32_t Delay(float duration, std::function<void()> action,
                              std::vector<std::int32_t>* dedicatedList = nullptr);
    // The same, bound to `owner`: once the owner is destroyed the action is dropped silently and
    // the dedicated list (usually the owner's) is no longer touched.
    static std::int32_t Delay(const platform::Object& owner, float duration, std::function<void()> action,
                              std::vector<std::int32_t>* dedicatedList = nullptr);

    // The timer of that id will skip its action when its end time comes; the id then leaves
    // cancelledDelays. An id that never reaches an end stays listed for the run and is never
    // drawn again.
    static void CancelDelay(std::int32_t delayId);

    // Ids whose timers must not run their action, in no particular order; CancelDelay adds to it
    // and the end times take out. Emptied at the start of every run.
    static const std::vector<std::int32_t>& cancelledDelays;

private:
    static std::int32_t Start(const platform::Object* owner, float duration, std::function<void()> action,
                              std::vector<std::int32_t>* dedicatedList);
};

}  // namespace Orbek::Utility
