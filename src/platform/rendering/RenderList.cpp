#include "platform/rendering/RenderList.h"

#include "platform/objects/SceneObject.h"
#include "platform/rendering/internal/MeshRenderers.h"

namespace platform {

void RenderList::Build() {
    items_.clear();
    // Nothing here calls game code, so the renderers stay put while the list is built.
    MeshRenderers::Live().Step([this](MeshRenderer& renderer) {
        if (!renderer.visible || !renderer.isActiveAndEnabled()) return;
        RenderItem& item = items_.emplace_back();
        item.renderer = renderer.Id();
        item.mesh = renderer.mesh;
        item.localToWorld = renderer.transform().LocalToWorld();
        item.color = renderer.DrawColor();
    });
}

std::size_t RenderList::ListedCount() { return MeshRenderers::Live().size(); }

}  // namespace platform
