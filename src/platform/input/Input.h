#pragma once

#include <glm/vec2.hpp>

#include "platform/input/KeyCode.h"

namespace platform {

// The read side of the input state, for game code. The state is one per process and is fed
// through InputFeed (by the window, the tests, scenario scripts and the autopilot alike).
//
// Every value is constant within a frame: what was fed since the previous frame is applied once,
// at the start of the frame's input phase (right after time advances). "Pressed" and "released"
// mean "went down / went up at the start of this frame" and read false again on the next frame.
// Each button (the pointer, each key) changes at most once per frame: a press and a release fed
// between the same two frames show as pressed on one frame and released on the next, so a quick
// tap is never lost.
//
// Positions are screen pixels with the origin at the bottom-left corner, y up.
class Input {
public:
    // The primary pointer (first touch or the mouse's main button).
    static bool PointerPressed();   // went down this frame
    static bool PointerHeld();      // is down (true on the frame it went down too)
    static bool PointerReleased();  // went up this frame
    static glm::vec2 PointerPosition();

    // A game controller's left stick: x right, y up, length at most 1; (0, 0) when centred or
    // when there is no controller.
    static glm::vec2 Stick();

    static bool KeyHeld(KeyCode key);
    static bool KeyPressed(KeyCode key);   // went down this frame
    static bool KeyReleased(KeyCode key);  // went up this frame

    // The screen (or window) size in pixels; 1080 x 1920 until a feeder sets it.
    static int ScreenWidth();
    static int ScreenHeight();
};

}  // namespace platform
