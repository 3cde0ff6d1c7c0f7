#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Transform.h"

// Moves its camera a fraction of the way to the target plus an offset every physics step, and
// keeps it looking at the target.
class CameraController : public platform::Behaviour {
public:
    platform::Handle<platform::Transform> target;
    float smoothSpeed = 0.125f;
    glm::vec3 offset{0.0f};

    void OnFixedUpdate() override;
};
