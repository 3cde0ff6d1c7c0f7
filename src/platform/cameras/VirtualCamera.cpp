/*
 * Works out a virtual camera's pose from its own transform and its two targets, then writes it to
 * the transform and to state_, which the brains read. Enabling registers the camera and updates it
 * at once, so state_ is current before the next cameras phase.
 */
#include "platform/cameras/VirtualCamera.h"

#include <cmath>

#include "platform/base/Math.h"
#include "platform/cameras/internal/CameraSystem.h"
#include "platform/reflection/TypeBuilder.h"

namespace platform {

void VirtualCamera::UpdateState() {
    Transform& t = transform();
    glm::vec3 position = t.position();
    glm::quat rotation = t.rotation();
    if (const Transform* target = follow.Get()) position = target->position() + followOffset;
    if (const Transform* target = lookAt.Get()) {
        // Measured from the position after following, so the camera aims from where it will stand
        // this frame.
        const glm::vec3 direction = target->position() - position;
        // Looking at its own position keeps the camera's rotation.
        if (Math::Normalized(direction) != glm::vec3(0.0f)) rotation = Math::LookRotation(direction);
    }
    t.SetPositionAndRotation(position, rotation);
    state_.position = position;
    state_.rotation = rotation;
    state_.fieldOfView = fieldOfView;
}

void VirtualCamera::OnEnable() {
    // Each enable takes a new, larger stamp, which decides between cameras of equal priority.
    activation_ = CameraSystem::Get().AddVirtualCamera(*this);
    UpdateState();
}

void VirtualCamera::OnDisable() { CameraSystem::Get().RemoveVirtualCamera(*this); }

STRONDEL_REGISTER(VirtualCamera, "VirtualCamera", TypeKind::Component)
    .Field("priority", &VirtualCamera::priority)
    .Field("follow", &VirtualCamera::follow)
    .Field("lookAt", &VirtualCamera::lookAt)
    .Field("followOffset", &VirtualCamera::followOffset)
    .Field("fieldOfView", &VirtualCamera::fieldOfView)
    .Method("SetPriority", &VirtualCamera::SetPriority);

}  // namespace platform
