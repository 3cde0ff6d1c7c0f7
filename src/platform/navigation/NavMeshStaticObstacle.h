#pragma once

#include <glm/vec3.hpp>

#include "platform/objects/Behaviour.h"

namespace platform {

// A box (`size` around `center`, in the object's local space) that no agent walks into, baked into
// its scene's navigation mesh when the mesh is built: the mesh has a hole where it stands, widened
// by the agent radius of the build. Like surfaces, a change after the build rebuilds the mesh at the
// next query or frame. For an obstacle that comes and goes during play use NavMeshObstacle.
class NavMeshStaticObstacle final : public Behaviour {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f, 1.0f, 1.0f};

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
