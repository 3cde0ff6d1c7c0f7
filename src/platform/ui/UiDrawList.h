#pragma once

#include <vector>

#include "platform/ui/UiDrawItem.h"

namespace platform {

// What the UI shows, in drawing order (first item at the back): every enabled image and label
// on an active object under an enabled canvas, canvases by sort order, each tree in hierarchy
// order (on one object the image before the label). Items that are fully transparent or whose
// rectangle is not finite are left out. The renderer rebuilds it each frame and walks it at once;
// the list keeps its storage, so a steady UI rebuilds without allocating.
class UiDrawList {
public:
    // At Input's screen size.
    void Build();
    void Build(int screenWidth, int screenHeight);

    const std::vector<UiDrawItem>& items() const { return items_; }

private:
    std::vector<UiDrawItem> items_;
};

}  // namespace platform
