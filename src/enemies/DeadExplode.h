#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

namespace platform {
class Collider;
class Rigidbody;
}  // namespace platform

namespace Orbek::Managers::Events {
class EventArgs;
}

// A dead model made of pieces that can burst apart and be put back together.
class DeadExplode : public platform::Behaviour {
public:
    std::vector<platform::Handle<platform::Collider>> colliders;
    // In the same order as the colliders; pieces beyond the shorter list are left alone.
    std::vector<platform::Handle<platform::Rigidbody>> bodies;
    bool usedBefore = false;
    std::vector<glm::vec3> LocPos;
    std::vector<glm::vec3> LocScale;
    std::vector<glm::quat> LocRot;

    void doPhysics(bool doI, const glm::vec3& velocity);
    void Reset();
    void EndCleanUp(Orbek::Managers::Events::EventArgs* args);

    void OnEnable() override;
};
