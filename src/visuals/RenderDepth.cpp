/*
 * Sets the DepthNormals mode on the camera of its own object at each enabling; without a camera it
 * does nothing.
 */
#include "visuals/RenderDepth.h"

#include "platform/cameras/Camera.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"

void RenderDepth::OnEnable() {
    if (platform::Camera* c = gameObject().GetComponent<platform::Camera>()) {
        c->SetDepthTextureMode(platform::Camera::DepthTextureMode::DepthNormals);
    }
}

STRONDEL_REGISTER(RenderDepth, "RenderDepth", platform::TypeKind::Component);
