/*
 * Works on the state that a timer's handles share, so disposing one copy ends them all.
 */
#include "framework/timers/TimerDisposable.h"

#include "platform/loop/Engine.h"
#include "platform/objects/ObjectRegistry.h"

namespace Orbek::Utility {

void TimerDisposable::Dispose() {
    if (!state_ || state_->disposed) return;
    // Set before the queue is touched: even with no engine running, the timer counts as disposed
    // and Fire returns without acting.
    state_->disposed = true;
    if (platform::Engine* engine = platform::Engine::Current()) engine->timers().Cancel(state_->timer);
    state_->timer = {};
}

bool TimerDisposable::IsDisposed() const {
    if (!state_ || state_->disposed) return true;
    return !state_->owner.IsNone() && platform::ObjectRegistry::Resolve(state_->owner) == nullptr;
}

}  // namespace Orbek::Utility
