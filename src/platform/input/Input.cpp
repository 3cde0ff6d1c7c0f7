/*
 * Answers game code's input queries straight from the shared InputState. Nothing is computed or
 * changed here, so answers follow what InputState::BeginFrame last applied, except the screen
 * size, which InputFeed writes directly.
 */
#include "platform/input/Input.h"

#include "platform/input/internal/InputState.h"

namespace platform {
namespace {

// The range check makes KeyCode::Count or a larger cast value read as not pressed instead of
// indexing past the array.
bool KeyFlag(const std::array<bool, InputState::kKeyCount>& flags, KeyCode key) {
    const auto index = static_cast<std::size_t>(key);
    return index < flags.size() && flags[index];
}

}  // namespace

bool Input::PointerPressed() { return InputState::Get().pointerPressed; }
bool Input::PointerHeld() { return InputState::Get().pointerHeld; }
bool Input::PointerReleased() { return InputState::Get().pointerReleased; }
glm::vec2 Input::PointerPosition() { return InputState::Get().pointerPosition; }
glm::vec2 Input::Stick() { return InputState::Get().stick; }
bool Input::KeyHeld(KeyCode key) { return KeyFlag(InputState::Get().keyHeld, key); }
bool Input::KeyPressed(KeyCode key) { return KeyFlag(InputState::Get().keyPressed, key); }
bool Input::KeyReleased(KeyCode key) { return KeyFlag(InputState::Get().keyReleased, key); }
int Input::ScreenWidth() { return InputState::Get().screenWidth; }
int Input::ScreenHeight() { return InputState::Get().screenHeight; }

}  // namespace platform
