#pragma once

#include <cstdint>
#include <functional>

#include "platform/loop/TimerQueue.h"
#include "platform/tweens/Ease.h"
#include "platform/tweens/TweenOwner.h"

namespace platform {

// A handle to one tween or delayed call in progress (see Tweens.h). It is a plain value: copy it,
// keep it in a field, test it. It reads as none (false, IsActive() false) once the tween has
// completed, has been killed, or has been dropped because its owner or target was destroyed;
// a default-constructed handle is none. Everything on a none handle does nothing, so a chain of
// setters on a tween that never started is harmless.
//
// The setters are meant for right after creation (before the next frame's tween step); they may
// be called later too and take effect from the next step.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    // Stops the tween. With `complete` the end value is applied and the completion callback runs
    // (inside the call); without, it simply stops where it is. Killing a none handle, or killing
    // a tween from its own completion callback, does nothing.
    void Kill(bool complete = false);

    Tween& SetEase(Ease ease);
    // Game time (scaled, the default: stands still at time scale 0) or real time. Time already
    // elapsed is kept.
    Tween& SetTimeMode(TimeMode mode);
    // Called after every step of a tween, after its value is applied (never for a delayed call,
    // nor on Kill(true)).
    Tween& OnUpdate(std::function<void()> callback);
    // Called once when the tween reaches its end (or on Kill(true)). The handle already reads none.
    Tween& OnComplete(std::function<void()> callback);
    // A second owner: the tween is dropped when either its owner (or target) or this object is
    // destroyed. A transform tween is owned by its target; bind it to the behaviour whose
    // callbacks it runs.
    Tween& BindTo(TweenOwner owner);

    // Seconds on the tween's clock since it started (0 for none), and its length.
    float Elapsed() const;
    float Duration() const;

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.index_ == b.index_ && a.generation_ == b.generation_ && a.run_ == b.run_;
    }

private:
    friend class TweenSystem;
    Tween(std::uint32_t index, std::uint32_t generation, std::uint32_t run)
        : index_(index), generation_(generation), run_(run) {}

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0 is never a live generation
    std::uint32_t run_ = 0;         // the engine's tween system it came from
};

}  // namespace platform
