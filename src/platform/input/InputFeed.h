#pragma once

#include <glm/vec2.hpp>

#include "platform/input/KeyCode.h"

namespace platform {

// The write side of the input state (see Input.h): the window, tests, scenario scripts and the
// autopilot call these between frames (or from an engine hook that runs before the input phase).
// Changes are queued in the order given and applied at the start of the next frame's input phase,
// at most one change of each button per frame; what does not fit waits for the following frames.
// The queue is fixed-size (pointer moves in a row are merged into one), so feeding never
// allocates; events beyond its capacity are dropped with one warning.
//
// The state belongs to the run: a new Engine starts with nothing held, the pointer at (0, 0) and
// the default screen size.
class InputFeed {
public:
    // The pointer goes down (at `position`), moves, goes up. Pressing a held pointer, or releasing
    // one that is up, only moves it.
    static void PressPointer(glm::vec2 position);
    static void MovePointer(glm::vec2 position);
    static void ReleasePointer(glm::vec2 position);

    // Pressing a held key or releasing one that is up changes nothing. KeyCode::None is ignored.
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);

    // A game controller's left stick: x right, y up, each in [-1, 1]; longer vectors are scaled
    // back to length 1 and non-finite ones count as centred. Shows from the next frame on and
    // stays until fed again.
    static void SetStick(glm::vec2 stick);

    // Focus lost: every held key and the pointer go up (queued like any other release), and the
    // stick is centred.
    static void ReleaseAll();

    // Takes effect at once (not queued). A width or height below 1 is refused with an error line.
    static void SetScreenSize(int width, int height);

    // Changes queued and not yet applied.
    static int PendingCount();
};

}  // namespace platform
