/*
 * Finds the camera on its own object at start and switches its depth texture mode on; without a
 * camera it does nothing.
 */
#include "visuals/DepthTexture.h"

#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"

void DepthTexture::OnStart() {
    cam = gameObject().GetComponent<platform::Camera>();
    if (platform::Camera* c = cam.Get()) c->SetDepthTextureMode(platform::Camera::DepthTextureMode::Depth);
}

STRONDEL_REGISTER(DepthTexture, "DepthTexture", platform::TypeKind::Component);
