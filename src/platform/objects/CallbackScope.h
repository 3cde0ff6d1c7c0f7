#pragma once

#include "platform/objects/Object.h"

namespace platform {

// Counts a callback of `target` for the length of a scope. While any is open, the engine keeps
// the memory of the target's object and of its components after a destroy (see Engine.h): every
// containment point of the engine opens one, and so does a method of game code entered from
// another object's callback (a spawner setting up its enemy, a weapon damaging one), so that
// method may rely on `this` and its own object's components until it returns. Costs two
// increments and, when the last scope of the object closes, one call.
class CallbackScope {
public:
    explicit CallbackScope(const Object* target) : target_(target) {
        if (target_) ++target_->callbackDepth_;
    }
    ~CallbackScope() {
        if (target_ && --target_->callbackDepth_ == 0) Ended();
    }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

private:
    // Frees what the engine kept for destroyed objects, where nothing holds it any more.
    static void Ended();

    const Object* target_;
};

}  // namespace platform
