#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/objects/Behaviour.h"

namespace platform {

template <class T>
class UpdateList;

// Text shown at a point of the world, always facing the screen: a station's "5/12", a number
// over an enemy. Put it on the object it belongs to; it sits at that object's world position plus
// `offset` (world units, not turned with the object, so "up" stays up), centred there, `size`
// world units high, so it shrinks with distance like the object under it.
//
// A label may also carry a bar: when `bar` is 0 to 1 (a life bar, a build progress), a bar
// 4 × `size` wide and `size` / 2 high is drawn under the text (its top edge half a text height
// below the anchor), that share of it from the left in `color` and the rest dark. `bar` below 0
// (the default) draws no bar; an empty `text` with a bar draws the bar alone.
//
// Drawn by the windowed renderer after the 3D shapes and before the UI, all labels in one batch,
// nearer ones over farther ones; a label behind the camera, past its far plane, off the screen or
// under a pixel high is left out (see WorldLabelList). Shown while enabled on an active object.
//
// Cost: a label has no frame callbacks; enabling and disabling it add it to and drop it from one
// list. Headless, nothing ever walks that list, so labels cost nothing per frame. SetText with the
// text already shown does nothing, so game code may set it every frame; a changed text reuses the
// string's storage when it fits.
class WorldLabel final : public Behaviour {
public:
    std::string text;
    glm::vec4 color{1.0f};
    float size = 0.5f;  // text height, world units
    glm::vec3 offset{0.0f, 2.0f, 0.0f};
    float bar = -1.0f;  // fill of the bar, 0 to 1; below 0, no bar

    void SetText(std::string_view value) {
        if (text != value) text.assign(value);
    }
    // Sets the colour and ends any fade.
    void SetColor(const glm::vec4& value) {
        color = value;
        fadeStart_ = kNoFade;
    }

    // Fades the alpha linearly from game time `start`: `color`'s alpha less `perSecond` for every
    // second since (never below 0), worked out wherever the colour is read, so a fading label
    // costs nothing per frame. SetColor ends it.
    void StartFade(double start, float perSecond) {
        fadeStart_ = start;
        fadeRate_ = perSecond;
    }
    bool fading() const { return fadeStart_ != kNoFade; }
    // The colour as shown at game time `now`.
    glm::vec4 ShownColor(double now) const {
        if (fadeStart_ == kNoFade || !(now > fadeStart_)) return color;
        glm::vec4 shown = color;
        shown.w = static_cast<float>(std::max(0.0, static_cast<double>(color.w) - fadeRate_ * (now - fadeStart_)));
        return shown;
    }
    void SetSize(float value) { size = value; }
    void SetOffset(const glm::vec3& value) { offset = value; }
    void SetBar(float value) { bar = value; }

    // Where the label is anchored: its object's world position plus `offset`.
    glm::vec3 AnchorPosition() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class WorldLabelList;
    friend class UpdateList<WorldLabel>;

    static constexpr double kNoFade = std::numeric_limits<double>::infinity();
    std::uint32_t updateSlot_ = UINT32_MAX;
    double fadeStart_ = kNoFade;
    float fadeRate_ = 0.0f;
};

}  // namespace platform
