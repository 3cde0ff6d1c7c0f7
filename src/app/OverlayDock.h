#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/ScreenRect.h"

namespace app {

// Where a developer window goes so that it covers none of the game's buttons: the first of the
// screen's corners and edge middles (top-left first, then round the screen) where a window of
// that size, `margin` pixels in from the edges, overlaps no rectangle to avoid; when every place
// overlaps something, the one that covers the least area. A window larger than the screen is
// shrunk to it first. Screen pixels, y up.
class OverlayDock {
public:
    static platform::ScreenRect Place(glm::vec2 screen, glm::vec2 size, const std::vector<platform::ScreenRect>& avoid,
                                      float margin = 10.0f);
    // The area two rectangles share (0 when they do not overlap).
    static float Overlap(const platform::ScreenRect& a, const platform::ScreenRect& b);
};

}  // namespace app
