/*
 * Buffers input changes in a fixed ring and replays them frame by frame, so a press and release
 * arriving between two frames still show up as two distinct frames. Queue appends at the tail,
 * while BeginFrame drains from the head into the held, pressed and released flags. ReleaseAll adds
 * to the same ring instead of touching the flags, so its releases take their turn behind what is
 * already waiting.
 */
#include "platform/input/internal/InputState.h"

#include "platform/base/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/internal/EngineSystems.h"

namespace platform {
namespace {

std::size_t KeyIndex(KeyCode key) { return static_cast<std::size_t>(key); }

}  // namespace

InputState& InputState::Get() { return Engine::Require().systems().input; }

void InputState::Reset() {
    // Kept across the wipe so that a reset alone cannot make the queue-full warning log again.
    const bool warned = warnedFull_;
    *this = InputState{};
    warnedFull_ = warned;
}

void InputState::Queue(const Change& change) {
    // BeginFrame indexes the key arrays without a check, so bad keys have to be stopped here.
    if ((change.kind == Kind::KeyDown || change.kind == Kind::KeyUp) &&
        (change.key == KeyCode::None || KeyIndex(change.key) >= kKeyCount)) {
        return;
    }
    // Merges only with the newest entry, so a move never crosses a down or up. It comes before the
    // capacity check, so a full queue ending in a move still takes the new position.
    if (change.kind == Kind::PointerMove && count_ > 0) {
        // With head_ 250 and count_ 10, the newest entry is at 259 % 256 = 3.
        Change& last = queue_[(head_ + count_ - 1) % kQueueCapacity];
        if (last.kind == Kind::PointerMove) {
            last.position = change.position;
            return;
        }
    }
    if (count_ == kQueueCapacity) {
        if (!warnedFull_) Log::Warning("Input: more than 256 changes queued in one frame; the rest are dropped");
        warnedFull_ = true;
        return;
    }
    queue_[(head_ + count_) % kQueueCapacity] = change;
    ++count_;
}

bool InputState::HeldAfterQueue(const Change& probe) const {
    const bool pointer = probe.kind == Kind::PointerDown || probe.kind == Kind::PointerUp;
    // Starts from the applied state; the last matching change in the queue then decides.
    bool held = pointer ? pointerHeld : keyHeld[KeyIndex(probe.key)];
    for (std::size_t i = 0; i < count_; ++i) {
        const Change& c = queue_[(head_ + i) % kQueueCapacity];
        if (pointer && (c.kind == Kind::PointerDown || c.kind == Kind::PointerUp)) {
            held = c.kind == Kind::PointerDown;
        } else if (!pointer && (c.kind == Kind::KeyDown || c.kind == Kind::KeyUp) && c.key == probe.key) {
            held = c.kind == Kind::KeyDown;
        }
    }
    return held;
}

void InputState::ReleaseAll() {
    Change up{Kind::PointerUp, KeyCode::None, pointerPosition};
    if (count_ > 0) {
        // The pointer goes up where the queue leaves it.
        for (std::size_t i = 0; i < count_; ++i) {
            const Change& c = queue_[(head_ + i) % kQueueCapacity];
            if (c.kind == Kind::PointerDown || c.kind == Kind::PointerMove || c.kind == Kind::PointerUp) {
                up.position = c.position;
            }
        }
    }
    // A button held now but with its up already queued gets no second one.
    if (HeldAfterQueue(up)) Queue(up);
    pendingStick = glm::vec2(0.0f);
    for (std::size_t k = 1; k < kKeyCount; ++k) {
        const Change keyUp{Kind::KeyUp, static_cast<KeyCode>(k), {}};
        if (HeldAfterQueue(keyUp)) Queue(keyUp);
    }
}

void InputState::BeginFrame() {
    // Copied, not cleared: the stick keeps its value until pendingStick is set again.
    stick = pendingStick;
    pointerPressed = false;
    pointerReleased = false;
    keyPressed.fill(false);
    keyReleased.fill(false);
    bool pointerChanged = false;
    // Keys changed this frame; a second change of the same key waits for the next frame.
    std::array<bool, kKeyCount> keyChanged{};
    while (count_ > 0) {
        const Change& c = queue_[head_];
        switch (c.kind) {
            case Kind::PointerMove:
                pointerPosition = c.position;
                break;
            case Kind::PointerDown:
            case Kind::PointerUp: {
                const bool down = c.kind == Kind::PointerDown;
                // A repeated down while held raises no pressed flag, but still updates the
                // position.
                if (down != pointerHeld) {
                    // Returning before head_ advances keeps this change at the front. Down, up,
                    // down from a released pointer therefore takes three frames, and changes
                    // queued behind it wait too, keeping their order.
                    if (pointerChanged) return;  // the rest waits for the next frame
                    pointerChanged = true;
                    pointerHeld = down;
                    (down ? pointerPressed : pointerReleased) = true;
                }
                pointerPosition = c.position;
                break;
            }
            case Kind::KeyDown:
            case Kind::KeyUp: {
                const std::size_t k = KeyIndex(c.key);
                const bool down = c.kind == Kind::KeyDown;
                if (down != keyHeld[k]) {
                    if (keyChanged[k]) return;
                    keyChanged[k] = true;
                    keyHeld[k] = down;
                    (down ? keyPressed[k] : keyReleased[k]) = true;
                }
                break;
            }
        }
        head_ = (head_ + 1) % kQueueCapacity;
        --count_;
    }
    // Reached only once the queue is empty, so a backlog spanning several frames warns once.
    warnedFull_ = false;
}

}  // namespace platform
