/*
 * Measures and moves a UI element by solving the layout equations of UiLayout for the element's
 * own fields. Each call computes the frames afresh from the current ancestors and screen size, so
 * no result is cached here. The setters change only sizeDelta or anchoredPosition, leaving the
 * anchors and pivot alone.
 */
#include "platform/ui/UiRect.h"

#include <cmath>

#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/ui/internal/UiLayout.h"

namespace platform {

glm::vec2 UiRect::size() const {
    const UiFrame parent = UiLayout::ParentOf(gameObject(), UiLayout::ScreenSize());
    return (anchorMax - anchorMin) * (parent.rectMax - parent.rectMin) + sizeDelta;
}

void UiRect::SetSizeAlong(int axis, float value) {
    // A non-finite value leaves the size as it was.
    if (!std::isfinite(value)) return;
    const UiFrame parent = UiLayout::ParentOf(gameObject(), UiLayout::ScreenSize());
    const float span = (anchorMax[axis] - anchorMin[axis]) * (parent.rectMax[axis] - parent.rectMin[axis]);
    // Stretched anchors already supply part of the size, so only the difference is stored: anchors
    // 0 to 1 in a parent 400 wide with a requested width of 300 give -100.
    sizeDelta[axis] = value - span;
}

void UiRect::SetWidth(float width) { SetSizeAlong(0, width); }
void UiRect::SetHeight(float height) { SetSizeAlong(1, height); }

ScreenRect UiRect::screenRect() const { return UiLayout::Pixels(UiLayout::Of(gameObject(), UiLayout::ScreenSize())); }

glm::vec2 UiRect::screenPivot() const { return UiLayout::Of(gameObject(), UiLayout::ScreenSize()).origin; }

void UiRect::PlacePivotAt(glm::vec2 pixel, const UiFrame& parent) {
    if (!std::isfinite(pixel.x) || !std::isfinite(pixel.y)) return;
    // A parent scaled to nothing has no pixel to offer.
    if (parent.scale.x == 0.0f || parent.scale.y == 0.0f) return;
    // Undoes the origin computed in UiLayout::Child. With parent origin 0, scale 2 and anchor
    // reference 540, pixel 1200 becomes local 600 and an anchored position of 60.
    const glm::vec2 local = (pixel - parent.origin) / parent.scale;
    anchoredPosition = local - UiLayout::AnchorReference(parent, *this);
}

void UiRect::SetScreenPosition(glm::vec2 pixel) {
    PlacePivotAt(pixel, UiLayout::ParentOf(gameObject(), UiLayout::ScreenSize()));
}

void UiRect::SetParent(Transform* parent, bool keepScreenPosition) {
    Transform& self = transform();
    // A parent at or below this element would be measured through the element itself, so no
    // placement is attempted for it.
    const bool cycle = parent && (parent == &self || parent->IsChildOf(self));
    if (keepScreenPosition && !cycle) {
        // Placed for the new parent before the move: the move's callbacks may destroy this element.
        const glm::vec2 screen = UiLayout::ScreenSize();
        PlacePivotAt(screenPivot(), parent ? UiLayout::Of(parent->gameObject(), screen) : UiLayout::Screen(screen));
    }
    self.SetParent(parent, false);
}

STRONDEL_REGISTER(UiRect, "UiRect", TypeKind::Component)
    .Field("anchorMin", &UiRect::anchorMin)
    .Field("anchorMax", &UiRect::anchorMax)
    .Field("pivot", &UiRect::pivot)
    .Field("anchoredPosition", &UiRect::anchoredPosition)
    .Field("sizeDelta", &UiRect::sizeDelta)
    .Method("SetWidth", &UiRect::SetWidth)
    .Method("SetHeight", &UiRect::SetHeight);

}  // namespace platform
