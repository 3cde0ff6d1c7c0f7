#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/ScreenRect.h"

namespace platform {

class SceneObject;
class UiCanvas;
class UiRect;

// Where an element sits: the pixel of its local origin (its pivot), pixels per local unit, and
// its own rectangle in local units around the pivot. Children lay out inside `rectMin..rectMax`.
struct UiFrame {
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};
    glm::vec2 rectMin{0.0f};
    glm::vec2 rectMax{0.0f};
    bool underCanvas = false;
};

// The layout arithmetic of UiRect, shared by the queries, the hit test and the draw list.
class UiLayout {
public:
    static glm::vec2 ScreenSize();  // Input's
    // The whole screen at scale 1 (what lies outside any canvas lays out in).
    static UiFrame Screen(glm::vec2 screen);
    static UiFrame Canvas(const UiCanvas& canvas, glm::vec2 screen);
    static UiFrame Child(const UiFrame& parent, const UiRect& rect, glm::vec2 localScale);
    // An object's frame, walking up to the root canvas (or the scene root).
    static UiFrame Of(const SceneObject& object, glm::vec2 screen);
    // The frame `object`'s children lay out in: its parent's, or the screen at the root.
    static UiFrame ParentOf(const SceneObject& object, glm::vec2 screen);
    // The anchors' reference point of `rect` inside `parent`, in the parent's local units.
    static glm::vec2 AnchorReference(const UiFrame& parent, const UiRect& rect);
    static ScreenRect Pixels(const UiFrame& frame);
};

}  // namespace platform
