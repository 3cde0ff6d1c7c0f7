#pragma once

#include <cmath>
#include <string>

#include <glm/vec3.hpp>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshStaticObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/objects/SceneObject.h"
#include "support/TestWorld.h"

namespace navtest {

// An axis-aligned box on the ground plane, for "is this point inside the obstacle" checks.
struct Footprint {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    // Inside the box widened by `margin` on the ground plane.
    bool Contains(const glm::vec3& p, float margin = 0.0f) const {
        return std::abs(p.x - center.x) < size.x * 0.5f + margin && std::abs(p.z - center.z) < size.z * 0.5f + margin;
    }
};

// A flat ground of `size` (a plane at y = 0, centred on the origin) built with agent radius 0.5.
inline platform::NavMeshSurface& MakeGround(testsupport::TestWorld& world, float sizeX = 30.0f, float sizeZ = 30.0f) {
    auto& surface = *world.Make("Ground").AddComponent<platform::NavMeshSurface>();
    surface.size = glm::vec3(sizeX, 0.0f, sizeZ);
    surface.agentRadius = 0.5f;
    return surface;
}

// A static obstacle standing on the ground.
inline Footprint MakeStaticObstacle(testsupport::TestWorld& world, const glm::vec3& groundCenter,
                                    const glm::vec3& size) {
    platform::SceneObject& object = world.Make("Obstacle");
    object.transform().SetPosition(groundCenter + glm::vec3(0.0f, size.y * 0.5f, 0.0f));
    auto& obstacle = *object.AddComponent<platform::NavMeshStaticObstacle>();
    obstacle.size = size;
    return {groundCenter, size};
}

inline platform::NavMeshAgent& MakeAgent(testsupport::TestWorld& world, const glm::vec3& position,
                                         std::string name = "Agent") {
    platform::SceneObject& object = world.Make(std::move(name));
    object.transform().SetPosition(position);
    return *object.AddComponent<platform::NavMeshAgent>();
}

inline float GroundDistance(const glm::vec3& a, const glm::vec3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

}  // namespace navtest
