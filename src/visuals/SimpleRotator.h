#pragma once

#include <glm/vec3.hpp>

#include "platform/objects/Behaviour.h"

// Spins its object about its own axes, `rotationSpeed` degrees per second on each.
class SimpleRotator : public platform::Behaviour {
public:
    glm::vec3 rotationSpeed{0.0f};

    void OnUpdate() override;
};
