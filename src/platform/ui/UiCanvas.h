#pragma once

#include <glm/vec2.hpp>

#include "platform/objects/Behaviour.h"

namespace platform {

// The root of a UI tree: its object's descendants with a UiRect are laid out in its rectangle,
// which is the whole screen, and drawn and hit-tested in hierarchy order (a parent before its
// children, later siblings on top). Canvases draw in `sortOrder`, lowest first, and in the order
// they were enabled among equals. A canvas under another canvas is part of that one's tree (and a
// disabled one hides its subtree).
//
// The scale factor turns canvas units into pixels. With ScaleWithScreenSize it is
// 2^lerp(log2(screen width / reference width), log2(screen height / reference height), match),
// so a layout authored for the reference resolution keeps its proportions on other screens; with
// ConstantPixelSize it is `scaleFactor`. Non-positive or non-finite settings read as 1.
class UiCanvas final : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 matches the width, 1 the height, between blends them.
    float matchWidthOrHeight = 0.0f;
    int sortOrder = 0;

    float ScaleFactorFor(glm::vec2 screenSize) const;
    // At Input's screen size.
    float currentScaleFactor() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
