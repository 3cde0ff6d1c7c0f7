#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

    // Tile-cache obstacles: an oriented box turned by `yaw` radians about the vertical axis.
    //
    // Detour takes at most kMaxRequests changes between two passes over its queue and rebuilds at
    // most kMaxTileUpdates tiles per pass; past either it refuses or silently drops work, leaving
    // holes or missing cuts for good. A change is only queued while it fits both budgets of the
    // pass it will join; otherwise it is refused (Busy) and the caller keeps it for a later frame.
    // Full: the obstacle table (kMaxObstacles) has no free slot until a removal has been rebuilt.
    enum class ObstacleChange { Queued, Busy, Full };
    static constexpr int kMaxObstacles = 128;
    static constexpr int kMaxRequests = 64;
    static constexpr int kMaxTileUpdates = 64;
    ObstacleChange AddObstacle(const glm::vec3& center, const glm::vec3& halfExtents, float yaw, std::uint32_t& ref);
    // False when the removal does not fit this pass (try again next frame).
    bool RemoveObstacle(std::uint32_t ref);
    // Processes queued obstacle changes and rebuilds at most one tile; true once nothing is left.
    bool UpdateTiles();

private:
    struct CacheHelpers;
    bool RasterizeTile(const NavGeometry& geometry, int tx, int ty, std::string& error);
    // Joins the tiles under [bmin, bmax] to the coming pass when they and one more request fit it.
    bool Reserve(const float* bmin, const float* bmax);

    NavBuildSettings settings_;
    glm::vec3 boundsMin_{0.0f};
    glm::vec3 boundsMax_{0.0f};
    int tilesX_ = 0;
    int tilesZ_ = 0;
    std::unique_ptr<CacheHelpers> helpers_;
    dtTileCache* cache_ = nullptr;
    dtNavMesh* navMesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    // The pass Detour has not read yet (its requests and the distinct tiles they touch), and how
    // many tiles of the pass it is working through are still to rebuild.
    std::vector<std::uint32_t> passTiles_;
    int passRequests_ = 0;
    int rebuildsLeft_ = 0;
};

}  // namespace platform
