#pragma once

#include <glm/vec3.hpp>

#include "platform/objects/Behaviour.h"

namespace platform {

// A box that cuts a hole in the navigation mesh under it while it is enabled and its object active
// (DetourTileCache carving, widened by the mesh's agent radius). Switching it on or off queues the
// change; the mesh tiles it touches are rebuilt over the next frames, one tile per frame, and agents
// route around the hole from then on. Moving or turning the object while it is on moves the hole.
class NavMeshObstacle final : public Behaviour {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f, 1.0f, 1.0f};

    void OnEnable() override;
    void OnDisable() override;
    ~NavMeshObstacle() override;
};

}  // namespace platform
