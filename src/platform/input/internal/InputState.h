#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/input/KeyCode.h"

namespace platform {

// The one input state behind Input (read) and InputFeed (write): a fixed ring of queued changes
// and the state of the current frame. BeginFrame() is the input phase's work.
class InputState {
public:
    static InputState& Get();

    enum class Kind : std::uint8_t { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    struct Change {
        Kind kind = Kind::PointerMove;
        KeyCode key = KeyCode::None;
        glm::vec2 position{0.0f};
    };

    void Queue(const Change& change);
    void ReleaseAll();
    // Clears the per-frame flags and applies queued changes until one would change a button a
    // second time this frame.
    void BeginFrame();
    void Reset();

    bool pointerPressed = false;
    bool pointerHeld = false;
    bool pointerReleased = false;
    glm::vec2 pointerPosition{0.0f};
    // A game controller's left stick this frame (x right, y up, length at most 1), and what the
    // feed set since the last frame.
    glm::vec2 stick{0.0f};
    glm::vec2 pendingStick{0.0f};
    int screenWidth = kDefaultWidth;
    int screenHeight = kDefaultHeight;

    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);
    static constexpr std::size_t kQueueCapacity = 256;

    std::array<bool, kKeyCount> keyHeld{};
    std::array<bool, kKeyCount> keyPressed{};
    std::array<bool, kKeyCount> keyReleased{};

    std::size_t PendingCount() const { return count_; }

private:
    // Whether a queued down/up for this button still counts as held once everything before it
    // has applied, so ReleaseAll knows what to release.
    bool HeldAfterQueue(const Change& probe) const;

    std::array<Change, kQueueCapacity> queue_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    bool warnedFull_ = false;
};

}  // namespace platform
