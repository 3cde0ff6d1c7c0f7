#pragma once

#include <glm/vec2.hpp>

#include "platform/objects/Component.h"
#include "platform/ui/ScreenRect.h"

namespace platform {

class Transform;
struct UiFrame;

// The screen rectangle of a UI element, laid out inside its parent's rectangle (the canvas's, at
// the top), in canvas units:
// - the anchors (`anchorMin`, `anchorMax`, each 0 to 1 of the parent's width and height) mark the
//   part of the parent the element is attached to: equal anchors are a point, different ones
//   stretch the element with its parent;
// - the element's size is the anchors' span plus `sizeDelta` (so with point anchors it is just
//   `sizeDelta`);
// - `pivot` (0 to 1 of the element's own size) is the point the element is placed and scaled by;
// - `anchoredPosition` is the pivot's offset from the anchors' reference point (the point of the
//   anchor area at the pivot's fractions).
// The object's local scale (x, y) scales the element and its children about the pivot. The
// transform's position and rotation are not used by UI layout: move UI with the anchored position
// (or SetScreenPosition).
//
// Layout is computed when asked (no per-frame cost): each query walks up to the canvas, so it
// costs the depth of the element in the UI tree. The screen size is Input's. An element outside
// any canvas is laid out against the whole screen at scale 1 (and is neither drawn nor hit).
class UiRect final : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // The element's size in canvas units, anchors included.
    glm::vec2 size() const;
    float width() const { return size().x; }
    float height() const { return size().y; }
    // Sets the size along one axis and keeps the other (and the anchors, pivot and position).
    void SetWidth(float width);
    void SetHeight(float height);

    // The element's rectangle and its pivot on the screen, in pixels (y up).
    ScreenRect screenRect() const;
    glm::vec2 screenPivot() const;
    // Moves the element (its anchored position) so its pivot is at this pixel.
    void SetScreenPosition(glm::vec2 pixel);
    // Moves the object under `parent` (nullptr: to its scene's root). With keepScreenPosition the
    // pivot stays at the same pixel; otherwise the anchored position is kept. Local scale is kept.
    void SetParent(Transform* parent, bool keepScreenPosition = true);

private:
    void SetSizeAlong(int axis, float value);
    void PlacePivotAt(glm::vec2 pixel, const UiFrame& parent);
};

}  // namespace platform
