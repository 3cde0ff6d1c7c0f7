#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/cameras/CameraState.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Transform.h"

namespace platform {

// A camera pose the real camera can take. The brain makes the real camera follow the live one:
// of the enabled virtual cameras on active objects, the one with the highest `priority`, and
// among equals the one enabled last, so switching cameras by deactivating the others and
// activating one works as expected.
//
// Every frame in the cameras phase (after OnLateUpdate) each enabled virtual camera places itself:
// at `follow`'s position plus `followOffset` (world axes) when it follows something, where its
// transform stands otherwise; then turned to look at `lookAt` when it has one, as its transform is
// turned otherwise. It writes the result to its own transform. A follow or look-at target that
// is destroyed is dropped: the camera stays where it last was.
class VirtualCamera final : public Behaviour {
public:
    int priority = 10;
    Handle<Transform> follow;
    Handle<Transform> lookAt;
    glm::vec3 followOffset{0.0f, 0.0f, -10.0f};
    float fieldOfView = 60.0f;

    // The pose worked out in the last cameras phase.
    const CameraState& state() const { return state_; }

    void SetPriority(int value) { priority = value; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraSystem;
    // Places the camera; no game code runs.
    void UpdateState();

    CameraState state_;
    std::uint64_t activation_ = 0;
};

}  // namespace platform
