#pragma once

#include <cstdint>
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/content/Sprite.h"
#include "platform/objects/Handle.h"
#include "platform/objects/ObjectId.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace platform {

// One thing for the renderer to draw: an image or a text label, in screen pixels (y up).
struct UiDrawItem {
    enum class Kind : std::uint8_t { Image, Text };

    Kind kind = Kind::Image;
    ObjectId element;  // the UiImage or UiText
    ScreenRect rect;
    // The element's colour, its alpha multiplied by its groups' opacity (and tinted when it sits
    // on a button that is not interactable).
    glm::vec4 color{1.0f};

    // Images. `fillRect` and `uv` (u0, v0, u1, v1 of the sprite) are the part to show: the whole
    // rect for Simple images and radial fills, the filled part for Horizontal and Vertical ones.
    // A radial fill is the pie from `radialStartDegrees` (0 = right, counter-clockwise positive)
    // sweeping `radialSweepDegrees` (negative = clockwise) about the rect's centre.
    Handle<Sprite> sprite;
    UiImage::Type imageType = UiImage::Type::Simple;
    UiImage::FillMethod fillMethod = UiImage::FillMethod::Horizontal;
    float fillAmount = 1.0f;
    ScreenRect fillRect;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    float radialStartDegrees = 0.0f;
    float radialSweepDegrees = 0.0f;

    // Texts. `text` views the label's own string: valid until game code runs again.
    std::string_view text;
    float fontSize = 0.0f;  // pixels
    UiText::Alignment alignment = UiText::Alignment::UpperLeft;
};

}  // namespace platform
