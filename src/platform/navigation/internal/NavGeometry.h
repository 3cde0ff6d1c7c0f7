#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace platform {

// How a scene's mesh is built; from its first walkable surface.
struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxSlope = 45.0f;
    float stepHeight = 0.4f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    int tileSize = 48;  // cells per tile side
};

// The world-space shapes a mesh is built from: triangles of the walkable surfaces (with a walkable
// flag per triangle) and the static obstacles, each as its triangles plus its footprint on the
// ground plane (a convex polygon) and its height range.
class NavGeometry {
public:
    struct Footprint {
        std::array<float, 8 * 3> verts{};  // x, y, z per corner; y unused
        int count = 0;
        float minY = 0.0f;
        float maxY = 0.0f;
    };

    void AddSurfaceBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size, float maxSlope);
    void AddObstacleBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size);

    bool HasWalkable() const { return hasWalkable_; }
    // Bounds of the walkable surfaces.
    glm::vec3 boundsMin() const { return boundsMin_; }
    glm::vec3 boundsMax() const { return boundsMax_; }

    const std::vector<float>& surfaceVerts() const { return surfaceVerts_; }
    const std::vector<int>& surfaceTris() const { return surfaceTris_; }
    const std::vector<std::uint8_t>& surfaceWalkable() const { return surfaceWalkable_; }
    const std::vector<float>& obstacleVerts() const { return obstacleVerts_; }
    const std::vector<int>& obstacleTris() const { return obstacleTris_; }
    const std::vector<Footprint>& footprints() const { return footprints_; }

    // The eight corners of a box in world space, bit 0 of the index choosing +x, bit 1 +y, bit 2 +z.
    static std::array<glm::vec3, 8> BoxCorners(const glm::mat4& localToWorld, const glm::vec3& center,
                                               const glm::vec3& size);
    // The convex hull on the ground plane of some world points, with their height range.
    static Footprint FootprintOf(const glm::vec3* points, int count);

private:
    std::vector<float> surfaceVerts_;
    std::vector<int> surfaceTris_;
    std::vector<std::uint8_t> surfaceWalkable_;
    std::vector<float> obstacleVerts_;
    std::vector<int> obstacleTris_;
    std::vector<Footprint> footprints_;
    bool hasWalkable_ = false;
    glm::vec3 boundsMin_{0.0f};
    glm::vec3 boundsMax_{0.0f};
};

}  // namespace platform
