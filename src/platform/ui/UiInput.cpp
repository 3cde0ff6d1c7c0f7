/*
 * Answers pointer questions by asking UiSystem: the press query reads its press state, and the
 * others raycast at a pixel.
 */
#include "platform/ui/UiInput.h"

#include "platform/input/Input.h"
#include "platform/ui/internal/UiSystem.h"

namespace platform {

bool UiInput::ConsumedPointerPress() { return UiSystem::Get().PressConsumed(); }

bool UiInput::PointerOverBlockingUi() { return IsBlockingAt(Input::PointerPosition()); }

bool UiInput::IsBlockingAt(glm::vec2 pixel) { return UiSystem::Get().Raycast(pixel).blocked; }

Handle<SceneObject> UiInput::TargetAt(glm::vec2 pixel) {
    // The raycast gives an id, and the cast turns anything other than a SceneObject into null.
    return Handle<SceneObject>(
        dynamic_cast<SceneObject*>(ObjectRegistry::Resolve(UiSystem::Get().Raycast(pixel).target)));
}

Handle<UiButton> UiInput::ButtonAt(glm::vec2 pixel) { return UiSystem::Get().Raycast(pixel).button; }

}  // namespace platform
