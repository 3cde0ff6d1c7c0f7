/*
 * Computes where UI elements lie on the screen. Of climbs through ParentOf to the root, then each
 * object's layout is applied on the way back down, so a parent's frame is ready before its
 * child's. A frame holds the pivot's pixel position, a scale, and a rectangle in local units
 * around that pivot; Pixels turns it into screen corners.
 */
#include "platform/ui/internal/UiLayout.h"

#include <glm/common.hpp>

#include "platform/input/Input.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"

namespace platform {
namespace {

// Applies `object`'s own layout to the frame its parent gives it.
UiFrame Apply(const SceneObject& object, const UiFrame& parent, glm::vec2 screen) {
    // Only the outermost canvas takes the whole screen; one nested below it is laid out by its
    // UiRect like any other element.
    if (!parent.underCanvas) {
        if (const auto* canvas = object.GetComponent<UiCanvas>()) return UiLayout::Canvas(*canvas, screen);
    }
    if (const auto* rect = object.GetComponent<UiRect>()) {
        const glm::vec3 scale = object.transform().localScale();
        return UiLayout::Child(parent, *rect, {scale.x, scale.y});
    }
    // An object with neither component passes the frame on, so its children are laid out in the
    // nearest ancestor's rectangle.
    return parent;
}

}  // namespace

glm::vec2 UiLayout::ScreenSize() {
    return {static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight())};
}

UiFrame UiLayout::Screen(glm::vec2 screen) {
    UiFrame frame;
    frame.rectMax = screen;
    return frame;
}

UiFrame UiLayout::Canvas(const UiCanvas& canvas, glm::vec2 screen) {
    const float s = canvas.ScaleFactorFor(screen);
    UiFrame frame;
    frame.scale = {s, s};
    // ScaleFactorFor returns a positive finite factor, so this cannot divide by zero. A 2160-pixel
    // width at scale 2 is 1080 units.
    frame.rectMax = screen / s;
    frame.underCanvas = true;
    return frame;
}

glm::vec2 UiLayout::AnchorReference(const UiFrame& parent, const UiRect& rect) {
    const glm::vec2 span = parent.rectMax - parent.rectMin;
    const glm::vec2 lo = parent.rectMin + rect.anchorMin * span;
    const glm::vec2 hi = parent.rectMin + rect.anchorMax * span;
    // For a parent from 0 to 1000, anchors 0.2 and 0.6 with pivot 0.5 give 200, 600 and a
    // reference of 400.
    return lo + (hi - lo) * rect.pivot;
}

UiFrame UiLayout::Child(const UiFrame& parent, const UiRect& rect, glm::vec2 localScale) {
    const glm::vec2 span = parent.rectMax - parent.rectMin;
    // A negative size shows as nothing rather than as a flipped rectangle.
    const glm::vec2 size = glm::max((rect.anchorMax - rect.anchorMin) * span + rect.sizeDelta, glm::vec2(0.0f));
    UiFrame frame;
    frame.origin = parent.origin + parent.scale * (AnchorReference(parent, rect) + rect.anchoredPosition);
    frame.scale = parent.scale * localScale;
    // The pivot is local zero, so scaling leaves it in place: size 200 with pivot 0.25 runs from
    // -50 to 150.
    frame.rectMin = -rect.pivot * size;
    frame.rectMax = (glm::vec2(1.0f) - rect.pivot) * size;
    frame.underCanvas = parent.underCanvas;
    return frame;
}

UiFrame UiLayout::ParentOf(const SceneObject& object, glm::vec2 screen) {
    return object.parent() ? Of(*object.parent(), screen) : Screen(screen);
}

UiFrame UiLayout::Of(const SceneObject& object, glm::vec2 screen) {
    return Apply(object, ParentOf(object, screen), screen);
}

ScreenRect UiLayout::Pixels(const UiFrame& frame) {
    const glm::vec2 a = frame.origin + frame.scale * frame.rectMin;
    const glm::vec2 b = frame.origin + frame.scale * frame.rectMax;
    // A negative scale swaps the corners, so they are sorted again.
    return ScreenRect{glm::min(a, b), glm::max(a, b)};
}

}  // namespace platform
