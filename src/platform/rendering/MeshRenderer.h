#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

#include "platform/content/Material.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

namespace platform {

template <class T>
class UpdateList;

// The built-in shapes, each a unit shape about its object's origin: a box of side 1, a sphere
// and a cylinder of diameter 1 (the cylinder 2 high, along Y), a capsule 2 high with radius 0.5,
// and a plane 10 by 10 in XZ facing +Y. The object's scale sizes them.
enum class PrimitiveMesh : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane };

// Draws a primitive shape at its object's transform in its material's base colour (`color` when
// no material is set). Only renderers that are enabled on an active object and visible are drawn;
// each such renderer is listed once while enabled, so building the frame's render list visits
// nothing else.
class MeshRenderer final : public Behaviour {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Handle<Material> material;
    glm::vec4 color{1.0f};
    bool visible = true;

    void SetMaterial(Handle<Material> value) { material = value; }
    void SetVisible(bool value) { visible = value; }
    // The material's base colour, or `color` when the material is none.
    glm::vec4 DrawColor() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class RenderList;
    friend class UpdateList<MeshRenderer>;

    std::uint32_t updateSlot_ = UINT32_MAX;
};

}  // namespace platform
