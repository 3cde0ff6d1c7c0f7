/*
 * Measures the offset once at start and reapplies it every update, so the object copies the
 * target's movement but not its rotation.
 */
#include "cameras/CameraSimpleFollow.h"

#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"

void CameraSimpleFollow::OnStart() {
    platform::Transform* followed = follow.Get();
    if (!followed) return;
    // Replaces any authored offset: an object at height 10 above a target at height 2 keeps 8
    // units of height.
    offset = gameObject().transform().position() - followed->position();
    running = true;
}

void CameraSimpleFollow::OnUpdate() {
    platform::Transform* followed = follow.Get();
    if (!running || !followed) return;
    gameObject().transform().SetPosition(followed->position() + offset);
}

STRONDEL_REGISTER(CameraSimpleFollow, "CameraSimpleFollow", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("follow", &CameraSimpleFollow::follow)
    .Field("offset", &CameraSimpleFollow::offset)
    .Field("running", &CameraSimpleFollow::running);
