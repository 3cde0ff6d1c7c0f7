/*
 * Turns placed boxes into the world-space triangles a mesh build reads. Surface and obstacle boxes
 * go through the same eight corners and the same face table. A surface box also yields a walkable
 * flag per triangle and widens the walkable bounds, while an obstacle box also yields a convex
 * footprint with its height range. The lists only grow, and flags are appended together with their
 * triangles, so a triangle's position in the list is also the position of its flag.
 */
#include "platform/navigation/internal/NavGeometry.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace platform {
namespace {

// The faces of a box as corner indices (see BoxCorners), each with its outward axis.
struct Face {
    // Listed around the rim, so a and c lie on a diagonal: AppendQuad splits the face along it and
    // AddSurfaceBox takes its middle as the face centre.
    int a, b, c, d;
    glm::vec3 outward;
};
constexpr Face kFaces[6] = {
    {2, 3, 7, 6, {0.0f, 1.0f, 0.0f}},   // top
    {0, 4, 5, 1, {0.0f, -1.0f, 0.0f}},  // bottom
    {0, 2, 6, 4, {-1.0f, 0.0f, 0.0f}},  // -x
    {1, 5, 7, 3, {1.0f, 0.0f, 0.0f}},   // +x
    {0, 1, 3, 2, {0.0f, 0.0f, -1.0f}},  // -z
    {4, 6, 7, 5, {0.0f, 0.0f, 1.0f}},   // +z
};

void AppendQuad(std::vector<float>& verts, std::vector<int>& tris, const std::array<glm::vec3, 8>& corners,
                const Face& face) {
    // Taken before the corners go in, so the indices point at this quad's own four vertices. Faces
    // share none: a full box adds 24 vertices and 12 triangles.
    const int base = static_cast<int>(verts.size() / 3);
    for (int index : {face.a, face.b, face.c, face.d}) {
        verts.push_back(corners[index].x);
        verts.push_back(corners[index].y);
        verts.push_back(corners[index].z);
    }
    tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Twice the signed area of o, a, b seen on the x-z plane; y is ignored. Zero means the points are
// in line or coincide.
float Cross2(const glm::vec3& o, const glm::vec3& a, const glm::vec3& b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

}  // namespace

std::array<glm::vec3, 8> NavGeometry::BoxCorners(const glm::mat4& localToWorld, const glm::vec3& center,
                                                 const glm::vec3& size) {
    std::array<glm::vec3, 8> corners{};
    // A negative size is mirrored back, so bit 0 of a corner index still means +x in the box's own
    // space and the face table holds.
    const glm::vec3 half = glm::abs(size) * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local =
            center + glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
        corners[static_cast<std::size_t>(i)] = glm::vec3(localToWorld * glm::vec4(local, 1.0f));
    }
    return corners;
}

// Needs at least one point, since the height range starts from points[0].
NavGeometry::Footprint NavGeometry::FootprintOf(const glm::vec3* points, int count) {
    // Monotone chain over at most eight points.
    std::array<glm::vec3, 8> sorted{};
    count = std::min(count, 8);
    std::copy(points, points + count, sorted.begin());
    for (int i = 1; i < count; ++i) {  // insertion sort by x, then z
        const glm::vec3 p = sorted[i];
        int j = i - 1;
        for (; j >= 0 && (sorted[j].x > p.x || (sorted[j].x == p.x && sorted[j].z > p.z)); --j) {
            sorted[j + 1] = sorted[j];
        }
        sorted[j + 1] = p;
    }
    std::array<glm::vec3, 17> hull{};
    int k = 0;
    // One side of the hull. Popping on zero as well as on a wrong turn drops repeated and in-line
    // points, which an upright box always has: its eight corners fall on four places.
    for (int i = 0; i < count; ++i) {
        while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], sorted[i]) <= 0.0f) --k;
        hull[k++] = sorted[i];
    }
    // The way back along the other side. The last point is already on the hull, and `lower` keeps
    // the pops from eating into the finished first side.
    for (int i = count - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && Cross2(hull[k - 2], hull[k - 1], sorted[i]) <= 0.0f) --k;
        hull[k++] = sorted[i];
    }
    Footprint footprint;
    // The walk ends on the point it began with, hence one less: an upright box leaves k at 5 and
    // gets 4 corners.
    footprint.count = std::min(std::max(k - 1, 0), 8);
    footprint.minY = points[0].y;
    footprint.maxY = points[0].y;
    for (int i = 0; i < count; ++i) {
        footprint.minY = std::min(footprint.minY, points[i].y);
        footprint.maxY = std::max(footprint.maxY, points[i].y);
    }
    for (int i = 0; i < footprint.count; ++i) {
        footprint.verts[i * 3 + 0] = hull[i].x;
        footprint.verts[i * 3 + 1] = footprint.minY;
        footprint.verts[i * 3 + 2] = hull[i].z;
    }
    return footprint;
}

void NavGeometry::AddSurfaceBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size,
                                float maxSlope) {
    const auto corners = BoxCorners(localToWorld, center, size);
    const glm::vec3 boxCenter = glm::vec3(localToWorld * glm::vec4(center, 1.0f));
    // Steepness as the least upward part of a unit normal: 45 degrees gives about 0.707. Stopping
    // at 89.9 keeps the limit above zero, so an upright wall does not pass.
    const float minUp = std::cos(glm::radians(std::clamp(maxSlope, 0.0f, 89.9f)));
    const bool plane = std::abs(size.y) < 1e-6f;
    for (const Face& face : kFaces) {
        if (plane && face.outward.y <= 0.0f) continue;  // a plane is its top face alone
        AppendQuad(surfaceVerts_, surfaceTris_, corners, face);
        const glm::vec3 a = corners[face.a], b = corners[face.b], c = corners[face.c];
        glm::vec3 normal = glm::cross(b - a, c - a);
        const float length = glm::length(normal);
        if (length <= 1e-9f) {
            // A face without area still put two triangles in the list, so it needs two flags to
            // keep both in step.
            surfaceWalkable_.insert(surfaceWalkable_.end(), {0, 0});
            continue;
        }
        normal /= length;
        // Point the normal out of the box (or up, for a plane) whatever the winding and transform.
        const glm::vec3 faceCenter = (a + c) * 0.5f;
        const float out = plane ? normal.y : glm::dot(normal, faceCenter - boxCenter);
        if (out < 0.0f) normal = -normal;
        // Steep and downward faces stay in the geometry as unwalkable triangles.
        const std::uint8_t walkable = normal.y >= minUp ? 1 : 0;
        surfaceWalkable_.insert(surfaceWalkable_.end(), {walkable, walkable});
        if (walkable) {
            for (int index : {face.a, face.b, face.c, face.d}) {
                const glm::vec3& p = corners[index];
                // The first walkable corner replaces the zero defaults; otherwise the world origin
                // would always be inside the bounds.
                if (!hasWalkable_) {
                    boundsMin_ = boundsMax_ = p;
                    hasWalkable_ = true;
                }
                boundsMin_ = glm::min(boundsMin_, p);
                boundsMax_ = glm::max(boundsMax_, p);
            }
        }
    }
}

void NavGeometry::AddObstacleBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size) {
    const auto corners = BoxCorners(localToWorld, center, size);
    for (const Face& face : kFaces) AppendQuad(obstacleVerts_, obstacleTris_, corners, face);
    // Added even if the box collapses to fewer than three hull corners; the tile build skips such
    // footprints.
    footprints_.push_back(FootprintOf(corners.data(), 8));
}

}  // namespace platform
