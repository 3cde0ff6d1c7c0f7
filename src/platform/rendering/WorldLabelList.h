#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/objects/ObjectId.h"

namespace platform {

class Camera;

// One world label placed on the screen for this frame.
struct WorldLabelItem {
    ObjectId label;          // the WorldLabel
    glm::vec2 screen{0.0f};  // the anchor in pixels from the bottom-left corner, y up
    float depth = 0.0f;      // distance in front of the camera
    float pixelSize = 0.0f;  // the text's height in pixels
    glm::vec4 color{1.0f};
    std::string_view text;  // the label's own text: valid until game code runs again
    float bar = -1.0f;      // as WorldLabel::bar
};

// The world labels to draw this frame, placed through a camera, farthest first so the renderer
// draws nearer ones over them in one pass. A label is left out when it is behind the camera or
// past its far plane, when its anchor is so far off the screen that no part of it can show
// (judged with a generous width per character, since the font is the renderer's), when it would be
// under a pixel high, or when it has neither text nor bar. Sizes are capped at kMaxPixelSize, so a
// label the camera passes through does not fill the screen.
//
// Built only by the renderer, once per drawn frame; nothing calls game code while it is built. The
// list keeps its storage, so a steady scene rebuilds it without allocating.
class WorldLabelList {
public:
    static constexpr float kMaxPixelSize = 160.0f;

    // Through a view and a projection (the renderer's, as Camera::ViewMatrix and ProjectionMatrix
    // give them) onto a screen of width × height pixels.
    void Build(const glm::mat4& view, const glm::mat4& projection, int width, int height);
    // Through the camera, onto its own pixel size.
    void Build(const Camera& camera);

    const std::vector<WorldLabelItem>& items() const { return items_; }

    // Every label enabled on an active object, shown or not.
    static std::size_t ListedCount();

private:
    struct Key {
        float depth;
        std::uint32_t label;   // the label's id index, for a fixed order at one depth
        std::uint32_t placed;  // in placed_
    };
    std::vector<WorldLabelItem> items_;
    std::vector<WorldLabelItem> placed_;  // in list order
    std::vector<Key> keys_;
};

}  // namespace platform
