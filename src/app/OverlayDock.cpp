/*
 * Tries eight fixed spots in turn and gives each a score, the summed area it shares with the
 * rectangles to avoid, which Overlap works out pair by pair. Where two of those rectangles overlap
 * each other, their common area counts twice.
 */
#include "app/OverlayDock.h"

#include <algorithm>
#include <limits>

#include <glm/common.hpp>

namespace app {

float OverlayDock::Overlap(const platform::ScreenRect& a, const platform::ScreenRect& b) {
    const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
    const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

platform::ScreenRect OverlayDock::Place(glm::vec2 screen, glm::vec2 size,
                                        const std::vector<platform::ScreenRect>& avoid, float margin) {
    // At least one pixel of room keeps the clamp's upper bound from falling below its lower one: a
    // 15 pixel screen with margin 10 would otherwise give -5.
    const glm::vec2 room = glm::max(screen - 2.0f * margin, glm::vec2(1.0f));
    size = glm::clamp(size, glm::vec2(1.0f), room);
    const float left = margin;
    const float right = screen.x - margin - size.x;
    const float bottom = margin;
    const float top = screen.y - margin - size.y;
    const float midX = 0.5f * (screen.x - size.x);
    const float midY = 0.5f * (screen.y - size.y);
    const glm::vec2 corners[] = {{left, top},  {right, top},  {left, bottom}, {right, bottom},
                                 {left, midY}, {right, midY}, {midX, top},    {midX, bottom}};
    platform::ScreenRect best;
    float bestCovered = std::numeric_limits<float>::infinity();
    for (const glm::vec2& at : corners) {
        const platform::ScreenRect candidate{at, at + size};
        float covered = 0.0f;
        for (const platform::ScreenRect& r : avoid) covered += Overlap(candidate, r);
        // Strictly less, so the earlier spot wins a tie.
        if (covered < bestCovered) {
            best = candidate;
            bestCovered = covered;
            if (covered == 0.0f) break;
        }
    }
    return best;
}

}  // namespace app
