/*
 * Turns the live indicator targets into this frame's arrows. Build walks the shared list, projects
 * each target's position to clip space and passes it to Place, which works only from its arguments
 * and touches no state. A target that Place finds in view adds no item. The items of the last call
 * are dropped first, so a reference into the list must not be kept across Build.
 */
#include "platform/rendering/IndicatorList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/objects/SceneObject.h"
#include "platform/rendering/IndicatorTarget.h"
#include "platform/rendering/internal/IndicatorTargets.h"

namespace platform {

IndicatorPlacement IndicatorList::Place(const glm::vec4& clip, int width, int height, float inset) {
    IndicatorPlacement out;
    const float w = static_cast<float>(std::max(width, 0));
    const float h = static_cast<float>(std::max(height, 0));
    const glm::vec2 centre{0.5f * w, 0.5f * h};
    glm::vec2 direction;
    if (clip.w > 0.0f) {
        // Clip to pixels: on an 800 by 600 screen, clip (0.5, 0, 0, 1) lands at x = 1.5 * 400 =
        // 600, y = 300.
        const glm::vec2 at{(clip.x / clip.w + 1.0f) * centre.x, (clip.y / clip.w + 1.0f) * centre.y};
        if (at.x > 0.0f && at.x < w && at.y > 0.0f && at.y < h) {
            out.inView = true;
            out.screen = at;
            return out;
        }
        direction = at - centre;
    } else {
        // Behind (or in the plane of) the camera: the unprojected coordinates keep the side.
        direction = glm::vec2(clip.x * centre.x, clip.y * centre.y);
    }
    // Too short or not finite to give a direction, so the arrow falls back to straight down.
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || glm::length(direction) < 1e-6f) {
        direction = {0.0f, -1.0f};
    }
    // Ordered bounds however small the screen is against the inset.
    const float safeInset = std::isfinite(inset) ? std::max(inset, 0.0f) : 0.0f;
    const float halfX = std::max(centre.x - safeInset, 0.0f);
    const float halfY = std::max(centre.y - safeInset, 0.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // Stretches the direction to the nearer edge of the inset rectangle. On 800 by 600 with inset
    // 50 the half sizes are 350 and 250; direction (700, 100) gives scales 0.5 and 2.5, so the tip
    // sits 350 right of and 50 above the centre. A zero component yields infinity and so loses the
    // min.
    const float sx = std::fabs(direction.x) > 0.0f ? halfX / std::fabs(direction.x) : inf;
    const float sy = std::fabs(direction.y) > 0.0f ? halfY / std::fabs(direction.y) : inf;
    const float scale = std::min(sx, sy);
    out.screen = centre + direction * (std::isfinite(scale) ? scale : 0.0f);
    out.angleDegrees = std::atan2(direction.y, direction.x) * 57.29577951308232f;
    return out;
}

void IndicatorList::Build(const glm::mat4& viewProjection, int width, int height, float inset) {
    items_.clear();
    if (width <= 0 || height <= 0) return;
    IndicatorTargets::Live().Step([&](IndicatorTarget& target) {
        if (!target.isActiveAndEnabled()) return;
        const glm::vec3 p = target.transform().position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
        const IndicatorPlacement placement = Place(viewProjection * glm::vec4(p, 1.0f), width, height, inset);
        if (placement.inView) return;
        IndicatorItem& item = items_.emplace_back();
        item.target = target.Id();
        item.placement = placement;
        item.color = target.color;
        item.label = target.label;
    });
}

std::size_t IndicatorList::ListedCount() { return IndicatorTargets::Live().size(); }

}  // namespace platform
