/*
 * Turns feeder calls into InputState changes. Button and pointer calls join one queue, which keeps
 * their relative order until BeginFrame applies them; the stick and screen size bypass it and
 * overwrite plain fields.
 */
#include "platform/input/InputFeed.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "platform/base/Log.h"
#include "platform/input/internal/InputState.h"

namespace platform {

using Kind = InputState::Kind;

void InputFeed::PressPointer(glm::vec2 position) {
    InputState::Get().Queue({Kind::PointerDown, KeyCode::None, position});
}
void InputFeed::MovePointer(glm::vec2 position) {
    InputState::Get().Queue({Kind::PointerMove, KeyCode::None, position});
}
void InputFeed::ReleasePointer(glm::vec2 position) {
    InputState::Get().Queue({Kind::PointerUp, KeyCode::None, position});
}
void InputFeed::PressKey(KeyCode key) { InputState::Get().Queue({Kind::KeyDown, key, {}}); }
void InputFeed::ReleaseKey(KeyCode key) { InputState::Get().Queue({Kind::KeyUp, key, {}}); }
void InputFeed::ReleaseAll() { InputState::Get().ReleaseAll(); }

void InputFeed::SetStick(glm::vec2 stick) {
    // Must precede the scaling: a NaN length would fail the comparison and pass through, and
    // infinity divided by infinity gives NaN.
    if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) stick = glm::vec2(0.0f);
    const float length = glm::length(stick);
    // Only vectors longer than 1 are scaled: (3, 4) has length 5 and becomes (0.6, 0.8).
    InputState::Get().pendingStick = length > 1.0f ? stick / length : stick;
}
int InputFeed::PendingCount() { return static_cast<int>(InputState::Get().PendingCount()); }

void InputFeed::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("Input: refused screen size " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    InputState::Get().screenWidth = width;
    InputState::Get().screenHeight = height;
}

}  // namespace platform
