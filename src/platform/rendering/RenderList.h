#pragma once

#include <vector>

#include "platform/rendering/RenderItem.h"

namespace platform {

// The shapes to draw this frame: every visible MeshRenderer that is enabled on an active object,
// in the order they were enabled, with its world matrix and colour. The renderer rebuilds it each
// frame and walks it at once; the list keeps its storage, so a steady scene rebuilds without
// allocating.
class RenderList {
public:
    void Build();

    const std::vector<RenderItem>& items() const { return items_; }

    // Every renderer enabled on an active object, visible or not.
    static std::size_t ListedCount();

private:
    std::vector<RenderItem> items_;
};

}  // namespace platform
