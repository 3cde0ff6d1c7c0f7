#pragma once

#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/objects/ObjectId.h"

namespace platform {

class Camera;

// Where an indicator goes for one point, in pixels from the bottom-left corner (y up).
struct IndicatorPlacement {
    bool inView = false;     // the point is on the screen in front of the camera: no arrow
    glm::vec2 screen{0.0f};  // the arrow's tip position at the inset edge (the point itself when in view)
    float angleDegrees = 0;  // the direction the arrow points, counter-clockwise from the right
};

struct IndicatorItem {
    ObjectId target;
    IndicatorPlacement placement;
    glm::vec4 color{1.0f};
    std::string_view label;  // the target's own text: valid until game code runs again
};

// The off-screen indicators of this frame. A point counts as in view only when it lies in front of
// the camera (clip w above 0) and projects strictly inside the screen; anything else gets an arrow
// on the screen's edge, `inset` pixels in, placed along the ray from the screen's centre towards
// the point. A point behind the camera projects mirrored through the centre, so its direction is
// taken from its unprojected clip coordinates instead, which keeps the arrow on the side the point
// is on; a point exactly in the camera's plane (w = 0) counts as out of view the same way, and one
// straight behind points down. An inset larger than half the screen places the arrow at the centre.
//
// Built only by the renderer once per drawn frame; keeps its storage between frames.
class IndicatorList {
public:
    static IndicatorPlacement Place(const glm::vec4& clip, int width, int height, float inset);

    void Build(const glm::mat4& viewProjection, int width, int height, float inset);
    const std::vector<IndicatorItem>& items() const { return items_; }
    // Every target enabled on an active object.
    static std::size_t ListedCount();

private:
    std::vector<IndicatorItem> items_;
};

}  // namespace platform
