/*
 * Every fixed step closes a set share of the remaining gap, so the approach slows as it nears.
 * Without a target, the object stays where it is.
 */
#include "cameras/CameraController.h"

#include "platform/base/Math.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"

void CameraController::OnFixedUpdate() {
    platform::Transform* watched = target.Get();
    if (!watched) return;
    platform::Transform& self = gameObject().transform();
    const glm::vec3 wanted = watched->position() + offset;
    const glm::vec3 position = self.position();
    // At 0.125 a gap of 8 units shrinks to 7, then 6.125; the clamp stops a larger setting from
    // overshooting.
    self.SetPosition(position + (wanted - position) * platform::Math::Clamp01(smoothSpeed));
    self.LookAt(*watched);
}

STRONDEL_REGISTER(CameraController, "CameraController", platform::TypeKind::Component)
    .Field("target", &CameraController::target)
    .Field("smoothSpeed", &CameraController::smoothSpeed)
    .Field("offset", &CameraController::offset);
