/*
 * Forwards each operation on a tween handle to the running engine's TweenSystem, which owns the
 * record behind it. The setters and getters look the record up again on every call, so a handle
 * holds no pointer that could dangle, and setters return the handle itself for chaining even when
 * there was nothing to change.
 */
#include "platform/tweens/Tween.h"

#include "platform/objects/ObjectRegistry.h"
#include "platform/tweens/internal/TweenSystem.h"

namespace platform {
namespace {

TweenSystem::Record* Find(const Tween& tween) {
    TweenSystem* system = TweenSystem::Running();
    return system ? system->Find(tween) : nullptr;
}

}  // namespace

// A handle outliving its engine reads none and does nothing.
bool Tween::IsActive() const {
    const TweenSystem* system = TweenSystem::Running();
    return system && system->IsActive(*this);
}

void Tween::Kill(bool complete) {
    if (TweenSystem* system = TweenSystem::Running()) system->Kill(*this, complete);
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* r = Find(*this)) r->ease = ease;
    return *this;
}

Tween& Tween::SetTimeMode(TimeMode mode) {
    // Goes through the system because the start time belongs to the old clock and has to be moved
    // to the new one.
    if (auto* r = Find(*this)) TweenSystem::Get().SetTimeMode(*r, mode);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto* r = Find(*this)) r->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* r = Find(*this)) r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::BindTo(TweenOwner owner) {
    if (auto* r = Find(*this)) {
        // Binding to something already gone drops the tween at once, as its destruction would.
        if (owner.id().IsNone() || !ObjectRegistry::Resolve(owner.id())) {
            TweenSystem::Get().Kill(*this, false);
        } else {
            // There is one bound slot, so a second BindTo replaces the first binding.
            r->bound = owner.id();
        }
    }
    return *this;
}

float Tween::Elapsed() const {
    const auto* r = Find(*this);
    return r ? static_cast<float>(TweenSystem::Get().Elapsed(*r)) : 0.0f;
}

float Tween::Duration() const {
    const auto* r = Find(*this);
    return r ? static_cast<float>(r->duration) : 0.0f;
}

}  // namespace platform
