/*
 * Falls back to the main camera at scene load if none is set, then in the late update aims the
 * object along that camera's forward direction.
 */
#include "visuals/Billboard.h"

#include "platform/reflection/TypeBuilder.h"

void Billboard::OnSceneLoadComplete() {
    if (!Cam) Cam = platform::Camera::Main();
}

void Billboard::OnLateUpdate() {
    const platform::Camera* camera = Cam.Get();
    if (!camera) return;
    transform().LookAt(transform().position() + camera->transform().forward());
}

STRONDEL_REGISTER(Billboard, "Billboard", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("Cam", &Billboard::Cam);
