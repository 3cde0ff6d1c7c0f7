/*
 * Turns pointer drags or a controller stick into walking input in two stages. OnUpdate samples the
 * devices once a frame into screenDelta, stickHeld_ and _IsHold. getInput then picks the source by
 * stickHeld_ and scales it, so a call made before the frame's OnUpdate works with the previous
 * frame's drag.
 */
#include "player/InputBasicJoystick.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/input/Input.h"
#include "platform/reflection/TypeBuilder.h"

void InputBasicJoystick::OnUpdate() {
    screenDelta = glm::vec2(0.0f);
    if (platform::Input::PointerPressed()) {
        screenStart = platform::Input::PointerPosition();
        _IsHold = true;
    }
    if (platform::Input::PointerHeld()) {
        screenDelta = platform::Input::PointerPosition() - screenStart;
        _IsHold = true;
    }
    if (platform::Input::PointerReleased()) _IsHold = false;
    // The stick walks only while the pointer is up; a drag always wins.
    const bool stick = !platform::Input::PointerHeld() && glm::length(platform::Input::Stick()) > kStickDeadZone;
    if (stick) {
        _IsHold = true;
    } else if (stickHeld_) {
        // Runs on the one frame the stick lets go, and keeps the hold if a pointer has taken over.
        _IsHold = platform::Input::PointerHeld();
    }
    stickHeld_ = stick;
}

glm::vec3 InputBasicJoystick::getInput() {
    // The width on both axes, so equal drags in pixels give equal values; no screen, no input.
    const int width = platform::Input::ScreenWidth();
    // A negative range becomes 0, as std::clamp needs a lower bound not above the upper one.
    const float bound = std::max(range, 0.0f);
    float x = 0.0f;
    float z = 0.0f;
    if (stickHeld_) {
        const glm::vec2 stick = platform::Input::Stick();
        x = std::clamp(stick.x * bound, -bound, bound);
        z = std::clamp(stick.y * bound, -bound, bound);
    } else if (width > 0) {
        // With sensitivity 100 on a screen 1000 pixels wide, a 5 pixel drag gives 0.5, and 10
        // pixels reach a range of 1.
        x = std::clamp(sensitivity * screenDelta.x / static_cast<float>(width), -bound, bound);
        z = std::clamp(sensitivity * screenDelta.y / static_cast<float>(width), -bound, bound);
    }
    convertedClamped = glm::vec3(x, convertedClamped.y, z);
    return convertedClamped;
}

STRONDEL_REGISTER(InputBasicJoystick, "InputBasicJoystick", platform::TypeKind::Component)
    .Field("range", &InputBasicJoystick::range)
    .Field("sensitivity", &InputBasicJoystick::sensitivity);
