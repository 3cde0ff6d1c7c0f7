#pragma once

#include <glm/vec3.hpp>

#include "platform/objects/Handle.h"

namespace platform {

class Collider;
class Rigidbody;
class SceneObject;

// What a behaviour learns when its collider starts touching a solid one: the other side of the
// contact. Valid for the length of the callback; keep the handles, not references, past it.
struct Collision {
    Handle<Collider> collider;         // the other collider
    Handle<Rigidbody> rigidbody;       // the other collider's body; none when it has none
    glm::vec3 point{0.0f};             // a contact point in world space
    glm::vec3 normal{0.0f};            // from the other collider towards this one
    glm::vec3 relativeVelocity{0.0f};  // this side's velocity minus the other's

    // The other collider's object (throws MissingReferenceError once it is gone).
    SceneObject& gameObject() const;
};

}  // namespace platform
