#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/loop/TimerQueue.h"
#include "platform/objects/ObjectId.h"

namespace Orbek::Utility {

// The handle of a reactive timer. Disposing it stops the timer; letting it go out of scope does
// not (copies share one timer).
class TimerDisposable {
public:
    TimerDisposable() = default;

    void Dispose();
    // True once disposed, once a one-shot timer has fired or failed, and once the scene object
    // it is bound to has been destroyed.
    bool IsDisposed() const;

private:
    friend class ReactiveTimers;
    struct State {
        std::function<void()> action;
        // Ticks are due at start + n × period (n = ticks booked so far), so a tick that fires late
        // in its frame does not push the next ones back.
        double start = 0.0;
        double period = 0.0;
        std::uint64_t booked = 0;
        bool repeat = false;
        bool disposed = false;
        platform::ObjectId owner;
        platform::TimerId timer;
    };
    explicit TimerDisposable(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

}  // namespace Orbek::Utility
