/*
 * Has the engine release held objects once an object's outermost callback scope closes.
 */
#include "platform/objects/CallbackScope.h"

#include "platform/loop/Engine.h"

namespace platform {

void CallbackScope::Ended() {
    Engine* engine = Engine::Current();
    if (engine && engine->anyHeld_) engine->ReleaseHeld();
}

}  // namespace platform
