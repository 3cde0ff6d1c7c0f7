#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/objects/ObjectId.h"
#include "platform/rendering/MeshRenderer.h"

namespace platform {

// One shape for the renderer to draw this frame.
struct RenderItem {
    ObjectId renderer;  // the MeshRenderer
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    glm::mat4 localToWorld{1.0f};
    glm::vec4 color{1.0f};
};

}  // namespace platform
