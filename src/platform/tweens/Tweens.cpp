/*
 * Starts tweens by claiming a pooled record from TweenSystem and filling in what its kind needs:
 * end points, rotations or a callback. Each starter declares an empty handle, lets Create set it,
 * and writes the record only if Create returned one, so a dead owner yields a none handle.
 * Starting leaves the animated value as it was; the first change comes with a later step of the
 * system.
 */
#include "platform/tweens/Tweens.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Math.h"
#include "platform/objects/Transform.h"
#include "platform/tweens/internal/TweenSystem.h"

namespace platform {
namespace {

using Kind = TweenSystem::Kind;

// The returned pointer leads into the pool, and a later Create may move the records, so callers
// fill the record in at once and drop the pointer.
TweenSystem::Record* Start(Kind kind, ObjectId owner, ObjectId target, float duration, TimeMode mode, Tween& handle) {
    return TweenSystem::Get().Create(kind, owner, target, duration, mode, handle);
}

// A transform tween is owned by its target.
TweenSystem::Record* StartOn(Kind kind, Transform& target, float duration, Tween& handle) {
    // The same id serves as owner and target, so destroying the transform ends the tween.
    return Start(kind, target.Id(), target.Id(), duration, TimeMode::Game, handle);
}

}  // namespace

Tween Tweens::Value(TweenOwner owner, float from, float to, float duration, std::function<void(float)> apply) {
    Tween handle;
    if (auto* r = Start(Kind::Float, owner.id(), {}, duration, TimeMode::Game, handle)) {
        // A scalar travels in x alone; Apply reads only that component for this kind.
        r->from = glm::vec4(from, 0.0f, 0.0f, 0.0f);
        r->to = glm::vec4(to, 0.0f, 0.0f, 0.0f);
        r->applyFloat = std::move(apply);
    }
    return handle;
}

Tween Tweens::Value(TweenOwner owner, const glm::vec3& from, const glm::vec3& to, float duration,
                    std::function<void(const glm::vec3&)> apply) {
    Tween handle;
    if (auto* r = Start(Kind::Vec3, owner.id(), {}, duration, TimeMode::Game, handle)) {
        // The fourth component is padding; Apply drops it when it converts back to a vec3.
        r->from = glm::vec4(from, 0.0f);
        r->to = glm::vec4(to, 0.0f);
        r->applyVec3 = std::move(apply);
    }
    return handle;
}

Tween Tweens::Value(TweenOwner owner, const glm::vec4& from, const glm::vec4& to, float duration,
                    std::function<void(const glm::vec4&)> apply) {
    Tween handle;
    if (auto* r = Start(Kind::Vec4, owner.id(), {}, duration, TimeMode::Game, handle)) {
        r->from = from;
        r->to = to;
        r->applyVec4 = std::move(apply);
    }
    return handle;
}

Tween Tweens::Move(Transform& target, const glm::vec3& to, float duration) {
    Tween handle;
    if (auto* r = StartOn(Kind::Move, target, duration, handle)) {
        r->from = glm::vec4(target.position(), 0.0f);
        r->to = glm::vec4(to, 0.0f);
    }
    return handle;
}

Tween Tweens::LocalMove(Transform& target, const glm::vec3& to, float duration) {
    Tween handle;
    if (auto* r = StartOn(Kind::LocalMove, target, duration, handle)) {
        r->from = glm::vec4(target.localPosition(), 0.0f);
        r->to = glm::vec4(to, 0.0f);
    }
    return handle;
}

Tween Tweens::LocalRotate(Transform& target, const glm::vec3& eulerDegrees, float duration) {
    Tween handle;
    if (auto* r = StartOn(Kind::LocalRotate, target, duration, handle)) {
        r->fromRotation = target.localRotation();
        // The end rotation as the transform itself would set it from these angles.
        const glm::quat saved = target.localRotation();
        target.SetLocalEulerAngles(eulerDegrees);
        r->toRotation = target.localRotation();
        // Puts the current rotation back; otherwise the transform would show the end pose until
        // the first step.
        target.SetLocalRotation(saved);
    }
    return handle;
}

Tween Tweens::LookAt(Transform& target, const glm::vec3& worldPoint, float duration, const glm::vec3& up) {
    Tween handle;
    if (auto* r = StartOn(Kind::LookAt, target, duration, handle)) {
        r->fromRotation = target.rotation();
        const glm::vec3 direction = worldPoint - target.position();
        // Looking at its own position leaves the rotation as it is.
        r->toRotation =
            Math::Normalized(direction) == glm::vec3(0.0f) ? r->fromRotation : Math::LookRotation(direction, up);
    }
    return handle;
}

Tween Tweens::Scale(Transform& target, const glm::vec3& to, float duration) {
    Tween handle;
    if (auto* r = StartOn(Kind::Scale, target, duration, handle)) {
        r->from = glm::vec4(target.localScale(), 0.0f);
        r->to = glm::vec4(to, 0.0f);
    }
    return handle;
}

Tween Tweens::PunchScale(Transform& target, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    Tween handle;
    if (auto* r = StartOn(Kind::Punch, target, duration, handle)) {
        r->from = glm::vec4(target.localScale(), 0.0f);
        // Here `to` holds an offset rather than an end value: with a start scale of 1 and a punch
        // of 0.2, the first swing peaks at 1.2 and the tween ends at 1.
        r->to = glm::vec4(punch, 0.0f);
        r->vibrato = std::max(0, vibrato);
        // std::clamp would pass NaN through, so values that are not finite are replaced by 1
        // first; 2.5 becomes 1 and -0.5 becomes 0.
        r->elasticity = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
    }
    return handle;
}

Tween Tweens::DelayedCall(TweenOwner owner, float delay, std::function<void()> call) {
    Tween handle;
    // Even a zero delay waits for the tween step instead of running the call here.
    if (auto* r = Start(Kind::Delay, owner.id(), {}, delay, TimeMode::Real, handle)) r->call = std::move(call);
    return handle;
}

int Tweens::KillAll(TweenOwner owner, bool complete) { return TweenSystem::Get().KillAll(owner.id(), complete); }

void Tweens::SetCapacity(int tweens, int sequences) {
    // Each count is clamped and widened before the sum, so -5 and 50 give 50, and two large values
    // are not added as int.
    const auto count = static_cast<std::size_t>(std::max(0, tweens)) + static_cast<std::size_t>(std::max(0, sequences));
    TweenSystem::Get().Reserve(count);
}

std::size_t Tweens::Capacity() { return TweenSystem::Get().Capacity(); }

std::size_t Tweens::ActiveCount() { return TweenSystem::Get().ActiveCount(); }

}  // namespace platform
