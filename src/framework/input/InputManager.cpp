#include "framework/input/InputManager.h"

#include <string>

#include "framework/events/EventRunner.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/ui/UiInput.h"

namespace Orbek::Managers {
namespace {

glm::vec3 PointerPosition() {
    const glm::vec2 p = platform::Input::PointerPosition();
    return {p.x, p.y, 0.0f};
}

}  // namespace

void InputManager::OnAwake() {
    const int width = platform::Input::ScreenWidth();
    if (width <= 0) {
        // No screen to scale by: no movement rather than an infinite one.
        platform::Log::Error("InputManager: screen width is " + std::to_string(width) + "; movement is not sent");
        sensitivity = 0.0f;
        return;
    }
    sensitivity /= static_cast<float>(width);
}

void InputManager::OnUpdate() {
    const glm::vec3 position = PointerPosition();
    // A press that went down on a button or other blocking UI belongs to the UI, from its frame
    // down to its frame up: it never walks the player.
    if (platform::UiInput::ConsumedPointerPress()) {
        lastMousePosition = position;
        return;
    }
    if (platform::Input::PointerPressed()) {
        lastMousePosition = position;
        pointerActive = true;
        Events::Vector3Args args(position);
        Events::EventRunner::HoldStart(&args);
    } else if (platform::Input::PointerReleased()) {
        pointerActive = false;
        Events::Vector3Args args(position);
        Events::EventRunner::HoldFinish(&args);
    }
    if (pointerActive) {
        axisArgs.x = (position.x - lastMousePosition.x) * sensitivity;
        axisArgs.y = (position.y - lastMousePosition.y) * sensitivity;
        Events::EventRunner::Stationary(&axisArgs);
    }
    lastMousePosition = position;
}

void InputManager::DeactivateInput() {
    axisArgs.Reset();
    pointerActive = false;
}

STRONDEL_REGISTER(InputManager, "InputManager", platform::TypeKind::Component)
    .Field("sensitivity", &InputManager::sensitivity)
    .Method("DeactivateInput", &InputManager::DeactivateInput);

}  // namespace Orbek::Managers
