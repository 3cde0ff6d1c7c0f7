#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/navigation/internal/NavGeometry.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
class dtTileCache;

namespace platform {

// Detour polygon reference (32 or 64 bits, depending on how Detour was built).
using PolyRef = std::uint64_t;

// One scene's navigation mesh: Recast rasterises the geometry into tile layers kept by a
// DetourTileCache (so obstacles can be carved later), and Detour holds the polygons built from
// them. Also the queries the rest of the layer needs, answered in plain glm types.
//
// Cost: Build is the expensive part (tens of milliseconds for a 100 x 100 level at cell size
// 0.2). Queries allocate nothing; a tile rebuild after an obstacle change takes a fraction of a
// millisecond and is done one tile per UpdateTiles call.
class NavMeshTiles {
public:
    NavMeshTiles();
    ~NavMeshTiles();
    NavMeshTiles(const NavMeshTiles&) = delete;
    NavMeshTiles& operator=(const NavMeshTiles&) = delete;

    // False (with `error` set) when nothing walkable came out or Detour refused the data.
    bool Build(const NavGeometry& geometry, const NavBuildSettings& settings, std::string& error);

    const NavBuildSettings& settings() const { return settings_; }
    glm::vec3 boundsMin() const { return boundsMin_; }
    glm::vec3 boundsMax() const { return boundsMax_; }
    int polygonCount() const;

    dtNavMesh* navMesh() const { return navMesh_; }
    dtNavMeshQuery* query() const { return query_; }
    const dtQueryFilter& filter() const;

    // The mesh point nearest to `point` (true 3D distance) among the polygons that overlap the box
    // of `halfExtents` around it.
    bool Nearest(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& nearest, PolyRef& ref) const;
    // A step along the surface from `from` (on polygon `ref`) towards `to`; `ref` becomes the
    // polygon reached.
    bool MoveAlong(PolyRef& ref, const glm::vec3& from, const glm::vec3& to, glm::vec3& result) const;
    // Ray along the surface; true when an edge stops it, with `stop` the point where it did.
    bool Raycast(PolyRef ref, const glm::vec3& from, const glm::vec3& to, glm::vec3& stop) const;
    bool PolyHeight(PolyRef ref, const glm::vec3& point, float& height) const;
    bool IsValid(PolyRef ref) const;

    // Calls `visit` with the corners of each ground polygon of the tiles that overlap the
    // ground-plane rectangle [min, max] (x, z).
    void ForEachPolygon(const glm::vec2& min, const glm::vec2& max,
                        const std::function<void(const glm::vec3* corners, int count, PolyRef ref)>& visit) const;
    // The rectangle [min, max] grown to whole tiles.
    void TileAligned(glm::vec2& min, glm::vec2& max) const;

    // Tile-cache obstacles: an oriented box turned by `yaw` radians about the vertical axis. False
    // when the cache's request queue is full (try again next frame).
    bool AddObstacle(const glm::vec3& center, const glm::vec3& halfExtents, float yaw, std::uint32_t& ref);
    bool RemoveObstacle(std::uint32_t ref);
    // Processes queued obstacle changes and rebuilds at most one tile; true once nothing is left.
    bool UpdateTiles();

private:
    struct CacheHelpers;
    bool RasterizeTile(const NavGeometry& geometry, int tx, int ty, std::string& error);

    NavBuildSettings settings_;
    glm::vec3 boundsMin_{0.0f};
    glm::vec3 boundsMax_{0.0f};
    int tilesX_ = 0;
    int tilesZ_ = 0;
    std::unique_ptr<CacheHelpers> helpers_;
    dtTileCache* cache_ = nullptr;
    dtNavMesh* navMesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
};

}  // namespace platform
