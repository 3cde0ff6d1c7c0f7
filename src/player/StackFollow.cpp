/*
 * Copies the target's world pose each update; with no target set, the object stays where it is.
 */
#include "player/StackFollow.h"

#include "platform/reflection/TypeBuilder.h"

void StackFollow::OnUpdate() {
    if (const platform::Transform* target = stackpos.Get())
        transform().SetPositionAndRotation(target->position(), target->rotation());
}

STRONDEL_REGISTER(StackFollow, "StackFollow", platform::TypeKind::Component).Field("stackpos", &StackFollow::stackpos);
