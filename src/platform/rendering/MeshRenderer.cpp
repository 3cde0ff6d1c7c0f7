/*
 * Keeps a mesh renderer's place in the shared live list in step with its being enabled, disabled
 * or destroyed, and picks its draw colour. The render list walks that live list each frame. The
 * registrations at the end make the shapes, the component's fields and SetVisible known to content
 * by name.
 */
#include "platform/rendering/MeshRenderer.h"

#include "platform/reflection/TypeBuilder.h"
#include "platform/rendering/internal/MeshRenderers.h"

namespace platform {

glm::vec4 MeshRenderer::DrawColor() const {
    const Material* m = material.Get();
    return m ? m->color : color;
}

void MeshRenderer::OnEnable() { MeshRenderers::Live().Add(*this); }

void MeshRenderer::OnDisable() { MeshRenderers::Live().Remove(*this); }

void MeshRenderer::OnDestroy() { MeshRenderers::Live().Remove(*this); }

STRONDEL_REGISTER_ENUM(PrimitiveMesh, "PrimitiveMesh")
    .Value("Box", PrimitiveMesh::Box)
    .Value("Sphere", PrimitiveMesh::Sphere)
    .Value("Capsule", PrimitiveMesh::Capsule)
    .Value("Cylinder", PrimitiveMesh::Cylinder)
    .Value("Plane", PrimitiveMesh::Plane);

STRONDEL_REGISTER(MeshRenderer, "MeshRenderer", TypeKind::Component)
    .Field("mesh", &MeshRenderer::mesh)
    .Field("material", &MeshRenderer::material)
    .Field("color", &MeshRenderer::color)
    .Field("visible", &MeshRenderer::visible)
    .Method("SetVisible", &MeshRenderer::SetVisible);

}  // namespace platform
