/*
 * Finds the touched object through the collider handle at each call.
 */
#include "platform/physics/Collision.h"

#include "platform/objects/SceneObject.h"
#include "platform/physics/Collider.h"

namespace platform {

SceneObject& Collision::gameObject() const { return collider->gameObject(); }

}  // namespace platform
