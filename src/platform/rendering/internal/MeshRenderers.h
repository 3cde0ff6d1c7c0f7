#pragma once

#include "platform/presentation/internal/UpdateList.h"
#include "platform/rendering/MeshRenderer.h"

namespace platform {

// The mesh renderers enabled on active objects, for the render list.
class MeshRenderers {
public:
    static UpdateList<MeshRenderer>& Live();
};

}  // namespace platform
