/*
 * Forwards every handle operation to the one TweenSystem, which holds the actual tween data.
 * Setters look the record up afresh by index and generation, change it if it is still live, and
 * return the same handle so that calls chain. No record pointer is kept between calls, since the
 * pool may move or reuse its records.
 */
#include "platform/tweens/Tween.h"

#include "platform/objects/ObjectRegistry.h"
#include "platform/tweens/internal/TweenSystem.h"

namespace platform {

bool Tween::IsActive() const { return TweenSystem::Get().IsActive(*this); }

void Tween::Kill(bool complete) { TweenSystem::Get().Kill(*this, complete); }

Tween& Tween::SetEase(Ease ease) {
    if (auto* r = TweenSystem::Get().Find(*this)) r->ease = ease;
    return *this;
}

Tween& Tween::SetTimeMode(TimeMode mode) {
    // Goes through the system because the start time must be rebased onto the new clock.
    if (auto* r = TweenSystem::Get().Find(*this)) TweenSystem::Get().SetTimeMode(*r, mode);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto* r = TweenSystem::Get().Find(*this)) r->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* r = TweenSystem::Get().Find(*this)) r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::BindTo(TweenOwner owner) {
    if (auto* r = TweenSystem::Get().Find(*this)) {
        // Binding to something already gone drops the tween at once, as its destruction would.
        if (owner.id().IsNone() || !ObjectRegistry::Resolve(owner.id())) {
            TweenSystem::Get().Kill(*this, false);
        } else {
            // A tween has one bound slot, so a second call replaces the earlier binding.
            r->bound = owner.id();
        }
    }
    return *this;
}

float Tween::Elapsed() const {
    const auto* r = TweenSystem::Get().Find(*this);
    return r ? static_cast<float>(TweenSystem::Get().Elapsed(*r)) : 0.0f;
}

float Tween::Duration() const {
    const auto* r = TweenSystem::Get().Find(*this);
    return r ? static_cast<float>(r->duration) : 0.0f;
}

}  // namespace platform
