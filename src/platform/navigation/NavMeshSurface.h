#pragma once

#include <glm/vec3.hpp>

#include "platform/objects/Behaviour.h"

namespace platform {

// A walkable surface of its scene's navigation mesh: the top of a box of `size` around `center`
// (the object's local space: its position, rotation and scale apply). A `size.y` of 0 makes it a
// plane. Faces steeper than `maxSlope` are not walkable; the box still blocks what lies under it.
//
// The mesh is built from the surfaces and static obstacles present when it is first needed after
// the scene loaded; a surface enabled, disabled or destroyed later rebuilds it at the next query
// or frame (a 100 x 100 level takes about 0.1 s), and moving a surface does nothing until then.
// The build settings (agent size, slope, step, cell size) are those of the scene's first surface.
class NavMeshSurface final : public Behaviour {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{10.0f, 0.0f, 10.0f};

    // Build settings: the agents' centres keep `agentRadius` from walls and obstacles; they pass
    // under `agentHeight` and climb steps of `stepHeight`.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxSlope = 45.0f;
    float stepHeight = 0.4f;
    // Voxel size of the build on the ground plane; smaller is finer and slower.
    float cellSize = 0.2f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
