#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/objects/ObjectId.h"
#include "platform/ui/ScreenRect.h"

namespace platform {

// What a player can see of the UI: the buttons and the labels with text, with their rectangles,
// for layout checks (nothing overlaps at any screen shape) and for placing overlays where they
// cover no button. Only elements whose groups leave them visible (opacity above 0) are listed.
class UiShown {
public:
    struct Element {
        ObjectId object;
        std::string name;  // the object's
        ScreenRect rect;   // pixels, y up
        bool button = false;
        bool label = false;
    };

    // In drawing order, at a screen of that size.
    static void Collect(glm::vec2 screen, std::vector<Element>& out);
    static void Collect(std::vector<Element>& out);
};

}  // namespace platform
