#pragma once

#include <glm/vec3.hpp>

#include "framework/events/Vector3Args.h"
#include "platform/objects/Behaviour.h"

namespace Orbek::Managers {

// Turns the primary pointer into bus events: OnHoldStart when it goes down, OnHoldFinish when it
// goes up, and every frame while it is held its movement since the last frame, scaled to the
// screen width, on the on-stationary channel. The press frame sends (0, 0). One record is reused
// for every movement, so holding costs no allocation. Positions are screen pixels, y up.
class InputManager : public platform::Behaviour {
public:
    // Authored as movement per screen width; per pixel once the behaviour is created.
    float sensitivity = 1.0f;
    glm::vec3 lastMousePosition{0.0f};
    bool pointerActive = false;

    bool PointerActive() const { return pointerActive; }
    Events::Vector3Args* AxisArgs() { return &axisArgs; }

    void OnAwake() override;
    void OnUpdate() override;
    // Zeroes the movement and stops sending it until the pointer is pressed again.
    void DeactivateInput();

private:
    Events::Vector3Args axisArgs;
};

}  // namespace Orbek::Managers
