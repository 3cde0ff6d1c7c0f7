#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/objects/Behaviour.h"
#include "player/IPlayerInputAdapter.h"

// An invisible joystick centred where the finger went down: the drag from there, scaled by the
// screen width on both axes, gives the input. A game controller's left stick, pushed past its
// dead zone while the pointer is up, drives it too (full tilt is `range`).
class InputBasicJoystick : public platform::Behaviour, public IPlayerInputAdapter {
public:
    // The largest absolute value of each output axis.
    float range = 1.0f;
    float sensitivity = 100.0f;
    glm::vec2 screenStart{0.0f};
    glm::vec2 screenDelta{0.0f};
    glm::vec3 convertedClamped{0.0f};
    bool _IsHold = false;

    glm::vec3 getInput() override;
    bool isHold() override { return _IsHold; }

    void OnUpdate() override;

    // Stick tilts below this are a resting thumb, not a walk.
    static constexpr float kStickDeadZone = 0.2f;

private:
    bool stickHeld_ = false;
};
