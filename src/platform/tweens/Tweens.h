#pragma once

#include <cstddef>
#include <functional>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/tweens/Tween.h"
#include "platform/tweens/TweenOwner.h"

namespace platform {

class Transform;

// Tweens and delayed calls: values and transforms animated over time, and calls made after a
// delay. One set per run (a new Engine starts empty).
//
// Every tween advances once per frame, after routines and timed calls and before OnLateUpdate,
// on scaled game time (the default) or unscaled real time (Tween::SetTimeMode). A tween started at
// game time T is evaluated at each later frame at progress (now - T) / duration and completes on
// the first frame at which its whole duration has passed: at 60 frames per second a 0.5 s tween
// started during frame N applies its end value and completes during frame N + 30. A tween started
// during the tween step itself (from a callback) takes its first step on the next frame. A
// duration that is zero, negative or not finite completes at the first step.
//
// Owners: each tween has an owner, and a transform tween also has its target (the owner by
// default). When any of them is destroyed the tween is dropped silently: no further update and
// no completion. A tween asked for with an owner or target that is none or already destroyed
// does not start and its handle reads none.
//
// Callbacks (value setters, update and completion callbacks, delayed calls) each run inside a
// containment point: a failure is logged and abandons only that callback. They may destroy
// anything, kill any tween (their own included) and start new ones; the step works from indices
// and generations and checks again after every callback.
//
// Cost: tween records are pooled and reused; once the pool is large enough (SetCapacity), a
// frame of tweens allocates nothing. The callbacks are std::function, set when a tween starts.
class Tweens {
public:
    // Animates a value from `from` to `to`; `apply` receives the eased value at every step
    // (the end value exactly at completion).
    static Tween Value(TweenOwner owner, float from, float to, float duration, std::function<void(float)> apply);
    static Tween Value(TweenOwner owner, const glm::vec3& from, const glm::vec3& to, float duration,
                       std::function<void(const glm::vec3&)> apply);
    // Colours and other 4-vectors.
    static Tween Value(TweenOwner owner, const glm::vec4& from, const glm::vec4& to, float duration,
                       std::function<void(const glm::vec4&)> apply);

    // Transform tweens start from the transform's value at the call.
    // World position.
    static Tween Move(Transform& target, const glm::vec3& to, float duration);
    static Tween LocalMove(Transform& target, const glm::vec3& to, float duration);
    // Local rotation to the given Euler angles (degrees), by the shortest turn.
    static Tween LocalRotate(Transform& target, const glm::vec3& eulerDegrees, float duration);
    // Turns the transform until its forward axis points at `worldPoint` (the facing rotation is
    // computed at the call, from the transform's position then), by the shortest turn.
    static Tween LookAt(Transform& target, const glm::vec3& worldPoint, float duration,
                        const glm::vec3& up = {0.0f, 1.0f, 0.0f});
    // Local scale.
    static Tween Scale(Transform& target, const glm::vec3& to, float duration);
    // Pushes the local scale out by `punch` and lets it swing back to where it was: 1 + vibrato
    // half-swings of decreasing size (swing k of n reaches (n - k) / n of the punch), the swings
    // below the start scaled by `elasticity` (0 to 1). With vibrato 0 it is one swell that peaks
    // at the full punch half-way through. Ends exactly at the start scale. Its ease is Linear by
    // default: the swing is the motion.
    static Tween PunchScale(Transform& target, const glm::vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);

    // Calls `call` once after `delay` seconds of real time (it goes on at time scale 0);
    // SetTimeMode(TimeMode::Game) makes it wait in game time instead. OnComplete adds a second call.
    static Tween DelayedCall(TweenOwner owner, float delay, std::function<void()> call);

    // Kills every tween and delayed call of which `owner` is the owner, the target or a bound
    // owner; returns how many. Never kills anyone else's.
    static int KillAll(TweenOwner owner, bool complete = false);

    // Reserves room for this many tweens and delayed calls (delayed calls count as sequences),
    // so that many run without allocating. A hint, not a cap: more may run at once, growing the
    // pool. Negative values count as 0.
    static void SetCapacity(int tweens, int sequences);
    // Records reserved (at least the pool's size).
    static std::size_t Capacity();
    // Tweens and delayed calls in progress (one whose owner was destroyed counts until the next
    // step drops it).
    static std::size_t ActiveCount();
};

}  // namespace platform
