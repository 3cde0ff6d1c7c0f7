/*
 * Turns a scene's triangles into a Detour navigation mesh that can be cut by obstacles later, and
 * answers point, step and ray queries on it. Build voxelises the ground tile by tile with Recast,
 * stores the resulting layers in a tile cache, then has the cache produce the polygons; it must
 * succeed before the queries are of use. Obstacle changes are queued by AddObstacle and
 * RemoveObstacle against a budget kept by Reserve, and reach the mesh through repeated UpdateTiles
 * calls. Polygon references held by callers can go stale when such a call rebuilds their tile.
 */
#include "platform/navigation/internal/NavMeshTiles.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "DetourAlloc.h"
#include "DetourCommon.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "DetourNavMeshQuery.h"
#include "DetourTileCache.h"
#include "DetourTileCacheBuilder.h"
#include "Recast.h"
#include "RecastAlloc.h"

namespace platform {
namespace {

// Recast and Detour allocate through the global operator new, like the rest of the engine, so
// the allocation counters of tests and benchmarks see their memory too. Installed before main:
// nothing of theirs is allocated earlier.
void* DetourAllocate(size_t size, dtAllocHint) { return ::operator new(size, std::nothrow); }
// The nothrow form returns null on failure, which both libraries report as an error code; a
// throwing form would send an exception through code not written for one.
void* RecastAllocate(size_t size, rcAllocHint) { return ::operator new(size, std::nothrow); }
// One release function serves both libraries because both allocators draw from the same operator
// new. Deleting null does nothing.
void Release(void* pointer) { ::operator delete(pointer); }
// The constant exists for the side effect of its initialiser, hence maybe_unused.
[[maybe_unused]] const bool kAllocatorsInstalled = [] {
    dtAllocSetCustom(&DetourAllocate, &Release);
    rcAllocSetCustom(&RecastAllocate, &Release);
    return true;
}();

// Walkable levels kept above one another in a ground tile. Build sizes the tile tables with it and
// RasterizeTile drops further layers, so the two must agree.
constexpr int kLayersPerTile = 4;
constexpr int kQueryNodes = 2048;
// Size of the candidate array Nearest keeps on the stack; polygons beyond this many are not
// considered.
constexpr int kMaxQueryPolys = 256;
// Set on polygons by WalkableProcess and required by the query filter. If the two used different
// bits, the queries would find nothing.
constexpr unsigned short kWalkFlag = 1;

// Layers are small and few: kept as they are.
struct PlainCompressor final : dtTileCacheCompressor {
    // Output is as long as input, so a buffer of this size passes the check in compress.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        // Checked before the copy, so a stored layer larger than the caller's buffer is refused
        // instead of written past its end.
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Every polygon that comes out of a tile is walkable ground.
struct WalkableProcess final : dtTileCacheMeshProcess {
    // Runs whenever the cache turns a layer into polygons, during Build and again on later
    // rebuilds, so flags survive an obstacle change. A polygon with flags 0 stays in the mesh but
    // fails the filter.
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            polyFlags[i] = polyAreas[i] == DT_TILECACHE_NULL_AREA ? 0 : kWalkFlag;
        }
    }
};

// Smallest power of two not below v: 484 gives 512, 512 stays 512, and anything up to 1 gives 1.
// The shift would overflow for v above 2^30; Build's slot limit keeps it far below.
int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}
// Rounds down, so it is exact for the powers of two Build passes: 512 gives 9.
int Log2(int v) {
    int bits = 0;
    while ((1 << (bits + 1)) <= v) ++bits;
    return bits;
}

// The root is left out because Nearest only compares distances with each other.
float DistanceSquared(const float* a, const float* b) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

// The cache keeps pointers to alloc, compressor and process, so this struct must outlive it and
// must not move; the unique_ptr gives it a fixed address. The two area lists hold one entry per
// triangle and matter only while Build runs.
struct NavMeshTiles::CacheHelpers {
    dtTileCacheAlloc alloc;
    PlainCompressor compressor;
    WalkableProcess process;
    dtQueryFilter filter;
    std::vector<unsigned char> surfaceAreas;
    std::vector<unsigned char> obstacleAreas;
};

NavMeshTiles::NavMeshTiles() : helpers_(std::make_unique<CacheHelpers>()) {
    helpers_->filter.setIncludeFlags(kWalkFlag);
    helpers_->filter.setExcludeFlags(0);
}

// The query refers to the mesh, so it goes first. The helpers_ member is destroyed after this
// body, once the cache pointing into it is gone. The free functions accept null, which covers an
// object that was never built or whose Build stopped early.
NavMeshTiles::~NavMeshTiles() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(navMesh_);
    dtFreeTileCache(cache_);
}

const dtQueryFilter& NavMeshTiles::filter() const { return helpers_->filter; }

// Clamps the settings, lays out the tile grid, creates cache, mesh and query, then fills them. On
// failure, what was already created stays in the members for the destructor to free.
bool NavMeshTiles::Build(const NavGeometry& geometry, const NavBuildSettings& requested, std::string& error) {
    if (!geometry.HasWalkable()) {
        error = "no walkable surface";
        return false;
    }
    NavBuildSettings s = requested;
    // NaN needs the separate test because std::clamp would hand it back unchanged: its comparisons
    // are all false.
    auto sane = [](float v, float lo, float hi, float fallback) {
        return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
    };
    s.cellSize = sane(s.cellSize, 0.05f, 2.0f, 0.2f);
    s.cellHeight = sane(s.cellHeight, 0.02f, 1.0f, 0.1f);
    s.agentRadius = sane(s.agentRadius, 0.0f, 10.0f, 0.5f);
    // The lower bound uses the cell height clamped above, so this must come after it.
    s.agentHeight = sane(s.agentHeight, s.cellHeight * 2.0f, 20.0f, 2.0f);
    s.stepHeight = sane(s.stepHeight, 0.0f, 10.0f, 0.4f);
    s.maxSlope = sane(s.maxSlope, 0.0f, 89.0f, 45.0f);
    // The upper limit also lets the layer width and height fit the one-byte fields of the tile
    // header.
    s.tileSize = std::clamp(s.tileSize, 16, 128);
    settings_ = s;

    boundsMin_ = geometry.boundsMin();
    boundsMax_ = geometry.boundsMax();
    // Rasterising clips to this height range, so it gets room below the lowest ground and headroom
    // above the highest. With the default settings that is 0.6 below and 2.2 above.
    boundsMin_.y -= s.stepHeight + 2.0f * s.cellHeight;
    boundsMax_.y += s.agentHeight + 2.0f * s.cellHeight;
    const float cs = s.cellSize;
    // Counted in double and checked against the largest mesh Detour can address before anything
    // becomes an int: a surface hundreds of thousands of units wide overflows the tile count.
    const double tileWorld = static_cast<double>(s.tileSize) * cs;
    const double spanX = static_cast<double>(boundsMax_.x) - boundsMin_.x;
    const double spanZ = static_cast<double>(boundsMax_.z) - boundsMin_.z;
    // At least one tile, even for a span of zero. With the defaults a tile is 48 * 0.2 = 9.6
    // units, so a span of 100 gives 10.42, rounded up to 11.
    const double tilesX = std::max(1.0, std::ceil(spanX / tileWorld));
    const double tilesZ = std::max(1.0, std::ceil(spanZ / tileWorld));
    constexpr int kMaxTileSlots = 1 << 14;
    // With four layers per tile this allows 4096 ground tiles. The finite test catches infinite
    // bounds, and the conversions to int below rely on both checks.
    if (!std::isfinite(tilesX * tilesZ) || tilesX * tilesZ * kLayersPerTile > kMaxTileSlots) {
        error = "the walkable area is too large for cell size " + std::to_string(cs);
        return false;
    }
    tilesX_ = static_cast<int>(tilesX);
    tilesZ_ = static_cast<int>(tilesZ);
    const int tileSlots = tilesX_ * tilesZ_ * kLayersPerTile;
    // For 11 x 11 tiles there are 484 slots, rounded up to 512, so a tile index takes 9 bits.
    const int tileBits = Log2(NextPowerOfTwo(tileSlots));

    dtTileCacheParams cacheParams{};
    dtVcopy(cacheParams.orig, &boundsMin_.x);
    cacheParams.cs = cs;
    cacheParams.ch = s.cellHeight;
    cacheParams.width = s.tileSize;
    cacheParams.height = s.tileSize;
    // Agent sizes are in world units here, whereas RasterizeTile converts them to cells for
    // Recast.
    cacheParams.walkableHeight = s.agentHeight;
    cacheParams.walkableRadius = s.agentRadius;
    cacheParams.walkableClimb = s.stepHeight;
    cacheParams.maxSimplificationError = 1.3f;
    cacheParams.maxTiles = tileSlots;
    cacheParams.maxObstacles = kMaxObstacles;
    cache_ = dtAllocTileCache();
    if (!cache_ ||
        dtStatusFailed(cache_->init(&cacheParams, &helpers_->alloc, &helpers_->compressor, &helpers_->process))) {
        error = "the tile cache could not be set up";
        return false;
    }

    dtNavMeshParams meshParams{};
    // Origin and tile size must match the cache's, so that tile (tx, tz) is the same square in
    // both.
    dtVcopy(meshParams.orig, &boundsMin_.x);
    meshParams.tileWidth = static_cast<float>(s.tileSize) * cs;
    meshParams.tileHeight = static_cast<float>(s.tileSize) * cs;
    meshParams.maxTiles = 1 << tileBits;
    // Tile and polygon index share 22 bits of a 32-bit reference, leaving the 10 that Detour
    // requires for its salt. More tiles therefore mean fewer polygons per tile: 9 tile bits leave
    // 13, or 8192 polygons, and the limit of 14 tile bits leaves 256.
    meshParams.maxPolys = 1 << (22 - tileBits);
    navMesh_ = dtAllocNavMesh();
    if (!navMesh_ || dtStatusFailed(navMesh_->init(&meshParams))) {
        error = "the mesh could not be set up";
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(navMesh_, kQueryNodes))) {
        error = "the mesh query could not be set up";
        return false;
    }

    const auto& walkable = geometry.surfaceWalkable();
    helpers_->surfaceAreas.resize(walkable.size());
    // Area 0 is Recast's null area, so steep or otherwise unwalkable surface triangles still form
    // solid ground but yield no polygons.
    for (std::size_t i = 0; i < walkable.size(); ++i) helpers_->surfaceAreas[i] = walkable[i] ? RC_WALKABLE_AREA : 0;
    helpers_->obstacleAreas.assign(geometry.obstacleTris().size() / 3, RC_NULL_AREA);
    for (int tz = 0; tz < tilesZ_; ++tz) {
        for (int tx = 0; tx < tilesX_; ++tx) {
            if (!RasterizeTile(geometry, tx, tz, error)) return false;
        }
    }
    // The cache now holds the layers of the whole grid; this pass carves polygons from them, and
    // the mesh links neighbouring tiles as they are added.
    for (int tz = 0; tz < tilesZ_; ++tz) {
        for (int tx = 0; tx < tilesX_; ++tx) cache_->buildNavMeshTilesAt(tx, tz, navMesh_);
    }
    // Later rebuilds start from the cached layers, not from triangles, so the areas are no longer
    // needed.
    helpers_->surfaceAreas = {};
    helpers_->obstacleAreas = {};
    if (polygonCount() == 0) {
        error = "no walkable polygon came out (surfaces too small or too steep for the agent size?)";
        return false;
    }
    return true;
}

// Voxelises one tile and stores its layers in the cache. The whole scene's triangles are passed
// in, and Recast skips those outside the tile's bounds. Reads settings_, the bounds and the area
// lists, so Build must have set them first.
bool NavMeshTiles::RasterizeTile(const NavGeometry& geometry, int tx, int tz, std::string& error) {
    const NavBuildSettings& s = settings_;
    rcContext context(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Rounding errs on the strict side: height and radius up, step down. With the defaults a
    // radius of 0.5 is 2.5 cells and becomes 3, while a step of 0.45 would count as 4 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.stepHeight / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.tileSize = s.tileSize;
    // The margin lets erosion and the filters see what lies just across the tile edge; without it,
    // walkable ground would shrink along every seam. The defaults give 3 + 3 = 6 cells a side and
    // a grid of 60 x 60.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // With the defaults, tile 1 starts at 9.6 and the margin is 1.2, so the grid runs from 8.4 to
    // 20.4 past the minimum: 12 units, or 60 cells.
    cfg.bmin[0] = boundsMin_.x + static_cast<float>(tx) * tileWorld - border;
    cfg.bmin[1] = boundsMin_.y;
    cfg.bmin[2] = boundsMin_.z + static_cast<float>(tz) * tileWorld - border;
    cfg.bmax[0] = boundsMin_.x + static_cast<float>(tx + 1) * tileWorld + border;
    cfg.bmax[1] = boundsMax_.y;
    cfg.bmax[2] = boundsMin_.z + static_cast<float>(tz + 1) * tileWorld + border;

    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();
    // Frees the three objects on every return below. It is declared before the null check so that
    // a partly failed allocation is cleaned up too.
    struct Cleanup {
        rcHeightfield*& solid;
        rcCompactHeightfield*& compact;
        rcHeightfieldLayerSet*& layers;
        ~Cleanup() {
            rcFreeHeightField(solid);
            rcFreeCompactHeightfield(compact);
            rcFreeHeightfieldLayerSet(layers);
        }
    } cleanup{solid, compact, layers};
    if (!solid || !compact || !layers ||
        !rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory while building";
        return false;
    }

    // Surfaces first, obstacles after: where an obstacle's span merges with the ground under it,
    // the merged top takes the obstacle's (unwalkable) area.
    const auto& sv = geometry.surfaceVerts();
    const auto& st = geometry.surfaceTris();
    if (!st.empty()) {
        rcRasterizeTriangles(&context, sv.data(), static_cast<int>(sv.size() / 3), st.data(),
                             helpers_->surfaceAreas.data(), static_cast<int>(st.size() / 3), *solid, cfg.walkableClimb);
    }
    // Obstacles share the heightfield with the ground, so one hanging low over it also takes away
    // headroom and the low-height filter below can drop the ground beneath.
    const auto& ov = geometry.obstacleVerts();
    const auto& ot = geometry.obstacleTris();
    if (!ot.empty()) {
        rcRasterizeTriangles(&context, ov.data(), static_cast<int>(ov.size() / 3), ot.data(),
                             helpers_->obstacleAreas.data(), static_cast<int>(ot.size() / 3), *solid,
                             cfg.walkableClimb);
    }
    // Order matters: this filter can make spans walkable again when they are within a step of
    // walkable ground, so it runs before the two that take away ledges and places with too little
    // headroom.
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);
    if (!rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
        error = "the compact heightfield could not be built";
        return false;
    }
    // Whatever lies inside an obstacle's column is not walkable, its top included; marked before
    // the erosion so the walkable area keeps the agent radius from it.
    for (const auto& footprint : geometry.footprints()) {
        // Fewer than three corners enclose no area.
        if (footprint.count < 3) continue;
        // For an obstacle from 0 to 1 the defaults mark heights from -0.4 to 1.1, which catches
        // both the ground it stands on and its top.
        rcMarkConvexPolyArea(&context, footprint.verts.data(), footprint.count, footprint.minY - s.stepHeight,
                             footprint.maxY + cfg.ch, RC_NULL_AREA, *compact);
    }
    // Erosion needs the margin, so the margin is cut off only afterwards, when the field is split
    // into layers. A layer holds a single height per cell, so floors above one another end up in
    // separate layers.
    if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *compact) ||
        !rcBuildHeightfieldLayers(&context, *compact, cfg.borderSize, cfg.walkableHeight, *layers)) {
        error = "the tile layers could not be built";
        return false;
    }
    for (int i = 0; i < std::min(layers->nlayers, kLayersPerTile); ++i) {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // Detour's tile y is the world's z axis.
        header.ty = tz;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        // The part of the layer that holds usable cells, in cells from the layer's corner.
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&helpers_->compressor, &header, layer.heights, layer.areas, layer.cons,
                                                 &data, &size))) {
            error = "a tile layer could not be stored";
            return false;
        }
        // The flag hands the data to the cache once the call succeeds. After a failure it still
        // belongs to this function, hence the dtFree.
        if (dtStatusFailed(cache_->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(data);
            error = "the tile cache is full";
            return false;
        }
    }
    return true;
}

int NavMeshTiles::polygonCount() const {
    if (!navMesh_) return 0;
    int count = 0;
    // The pointer to const is needed: Detour's non-const getTile overload is private.
    const dtNavMesh* mesh = navMesh_;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        // Unused slots have no header.
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

// Collects the polygons near the box, then measures the true distance to each. When it returns
// false, nearest and ref are untouched.
bool NavMeshTiles::Nearest(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& nearest,
                           PolyRef& ref) const {
    if (!query_) return false;
    dtPolyRef polys[kMaxQueryPolys];
    int count = 0;
    query_->queryPolygons(&point.x, &halfExtents.x, &helpers_->filter, polys, &count, kMaxQueryPolys);
    // Doubles as the mark for nothing found, which the return value tests.
    float best = FLT_MAX;
    for (int i = 0; i < count; ++i) {
        float closest[3];
        if (dtStatusFailed(query_->closestPointOnPoly(polys[i], &point.x, closest, nullptr))) continue;
        const float d = DistanceSquared(&point.x, closest);
        if (d < best) {
            best = d;
            nearest = glm::vec3(closest[0], closest[1], closest[2]);
            ref = polys[i];
        }
    }
    return best < FLT_MAX;
}

// Walks from polygon to neighbouring polygon and stops or slides at the mesh edge. On false, ref
// and result keep their values.
bool NavMeshTiles::MoveAlong(PolyRef& ref, const glm::vec3& from, const glm::vec3& to, glm::vec3& result) const {
    // A reference from before a tile rebuild fails here, and the caller has to find its polygon
    // again. A query exists only once Build has made the mesh, so navMesh_ needs no test of its
    // own.
    if (!query_ || !navMesh_->isValidPolyRef(static_cast<dtPolyRef>(ref))) return false;
    constexpr int kMaxVisited = 16;
    dtPolyRef visited[kMaxVisited];
    int visitedCount = 0;
    float end[3];
    if (dtStatusFailed(query_->moveAlongSurface(static_cast<dtPolyRef>(ref), &from.x, &to.x, &helpers_->filter, end,
                                                visited, &visitedCount, kMaxVisited)) ||
        visitedCount == 0) {
        return false;
    }
    ref = visited[visitedCount - 1];
    float height = end[1];
    // The surface walk does not give an exact height, so it is looked up on the polygon reached;
    // if that fails, the walk's own height stays.
    if (dtStatusSucceed(query_->getPolyHeight(visited[visitedCount - 1], end, &height))) end[1] = height;
    result = glm::vec3(end[0], end[1], end[2]);
    return true;
}

// A failed query, such as one with a stale ref, counts as blocked at the start, so a caller never
// treats an unknown stretch as clear.
bool NavMeshTiles::Raycast(PolyRef ref, const glm::vec3& from, const glm::vec3& to, glm::vec3& stop) const {
    float t = 0.0f;
    float normal[3];
    constexpr int kMaxPath = 64;
    dtPolyRef path[kMaxPath];
    int pathCount = 0;
    if (!query_ || dtStatusFailed(query_->raycast(static_cast<dtPolyRef>(ref), &from.x, &to.x, &helpers_->filter, &t,
                                                  normal, path, &pathCount, kMaxPath))) {
        stop = from;
        return true;
    }
    if (t >= 1.0f) {  // FLT_MAX: nothing in the way
        stop = to;
        return false;
    }
    // t is the fraction of the way covered: from x = 0 to x = 8 with t = 0.25 stops at x = 2. The
    // straight line may run above or below the ground, so the height is then taken from the last
    // polygon crossed.
    stop = from + (to - from) * t;
    if (pathCount > 0) {
        float height = stop.y;
        if (dtStatusSucceed(query_->getPolyHeight(path[pathCount - 1], &stop.x, &height))) stop.y = height;
    }
    return true;
}

// Also false when the point lies outside the polygon on the ground plane; height counts only when
// this returns true.
bool NavMeshTiles::PolyHeight(PolyRef ref, const glm::vec3& point, float& height) const {
    return query_ && dtStatusSucceed(query_->getPolyHeight(static_cast<dtPolyRef>(ref), &point.x, &height));
}

// Zero is Detour's null reference. A rebuilt tile gets a new salt, which makes references to its
// former polygons invalid.
bool NavMeshTiles::IsValid(PolyRef ref) const {
    return navMesh_ && ref != 0 && navMesh_->isValidPolyRef(static_cast<dtPolyRef>(ref));
}

// The vectors' y holds world z. Tiles are counted from boundsMin_, not from the world origin: with
// that at 0 and 9.6-unit tiles, 5 to 12 becomes 0 to 19.2. The result is not clipped to the mesh.
void NavMeshTiles::TileAligned(glm::vec2& min, glm::vec2& max) const {
    const float tileWorld = static_cast<float>(settings_.tileSize) * settings_.cellSize;
    min.x = boundsMin_.x + std::floor((min.x - boundsMin_.x) / tileWorld) * tileWorld;
    min.y = boundsMin_.z + std::floor((min.y - boundsMin_.z) / tileWorld) * tileWorld;
    max.x = boundsMin_.x + std::ceil((max.x - boundsMin_.x) / tileWorld) * tileWorld;
    max.y = boundsMin_.z + std::ceil((max.y - boundsMin_.z) / tileWorld) * tileWorld;
}

void NavMeshTiles::ForEachPolygon(
    const glm::vec2& min, const glm::vec2& max,
    const std::function<void(const glm::vec3* corners, int count, PolyRef ref)>& visit) const {
    if (!navMesh_) return;
    const float tileWorld = static_cast<float>(settings_.tileSize) * settings_.cellSize;
    // Clamped to the grid, so a rectangle wholly outside it leaves an empty range and nothing is
    // visited.
    const int tx0 = std::max(0, static_cast<int>(std::floor((min.x - boundsMin_.x) / tileWorld)));
    const int tz0 = std::max(0, static_cast<int>(std::floor((min.y - boundsMin_.z) / tileWorld)));
    const int tx1 = std::min(tilesX_ - 1, static_cast<int>(std::floor((max.x - boundsMin_.x) / tileWorld)));
    const int tz1 = std::min(tilesZ_ - 1, static_cast<int>(std::floor((max.y - boundsMin_.z) / tileWorld)));
    const dtNavMesh* mesh = navMesh_;
    // Reused for each polygon, so visit must copy corners it wants to keep.
    glm::vec3 corners[DT_VERTS_PER_POLYGON];
    for (int tz = tz0; tz <= tz1; ++tz) {
        for (int tx = tx0; tx <= tx1; ++tx) {
            const dtMeshTile* tiles[kLayersPerTile];
            const int count = mesh->getTilesAt(tx, tz, tiles, kLayersPerTile);
            for (int t = 0; t < count; ++t) {
                const dtMeshTile* tile = tiles[t];
                if (!tile || !tile->header) continue;
                const dtPolyRef base = mesh->getPolyRefBase(tile);
                for (int p = 0; p < tile->header->polyCount; ++p) {
                    const dtPoly& poly = tile->polys[p];
                    // Leaves out off-mesh connections, which are links and not ground.
                    if (poly.getType() != DT_POLYTYPE_GROUND) continue;
                    for (int v = 0; v < poly.vertCount; ++v) {
                        const float* xyz = &tile->verts[poly.verts[v] * 3];
                        corners[v] = glm::vec3(xyz[0], xyz[1], xyz[2]);
                    }
                    // A reference is the tile's base with the polygon index in its low bits.
                    visit(corners, poly.vertCount, base | static_cast<dtPolyRef>(p));
                }
            }
        }
    }
}

// Counts first and records after, so a refusal leaves the pass unchanged. A tile already in the
// pass costs nothing more: with 62 reserved, a change touching 4 tiles fits if 2 of them are
// already listed (64) but not if only 1 is (65).
bool NavMeshTiles::Reserve(const float* bmin, const float* bmax) {
    if (passRequests_ >= kMaxRequests) return false;
    dtCompressedTileRef touched[DT_MAX_TOUCHED_TILES];
    int count = 0;
    cache_->queryTiles(bmin, bmax, touched, &count, DT_MAX_TOUCHED_TILES);
    std::size_t fresh = 0;
    for (int i = 0; i < count; ++i) {
        if (std::find(passTiles_.begin(), passTiles_.end(), touched[i]) == passTiles_.end()) ++fresh;
    }
    if (passTiles_.size() + fresh > static_cast<std::size_t>(kMaxTileUpdates)) return false;
    for (int i = 0; i < count; ++i) {
        if (std::find(passTiles_.begin(), passTiles_.end(), touched[i]) == passTiles_.end()) {
            passTiles_.push_back(touched[i]);
        }
    }
    ++passRequests_;
    return true;
}

// Only queues the change; the mesh is cut by later UpdateTiles calls. ref is written only when the
// result is Queued.
NavMeshTiles::ObstacleChange NavMeshTiles::AddObstacle(const glm::vec3& center, const glm::vec3& halfExtents, float yaw,
                                                       std::uint32_t& ref) {
    if (!cache_) return ObstacleChange::Busy;
    bool freeSlot = false;
    // Looked for before Reserve, so a full table uses up none of the pass's budget.
    for (int i = 0; i < cache_->getObstacleCount() && !freeSlot; ++i) {
        freeSlot = cache_->getObstacle(i)->state == DT_OBSTACLE_EMPTY;
    }
    if (!freeSlot) return ObstacleChange::Full;
    // The bounds Detour gives a turned box (the circle round its ground rectangle), a hair wider so
    // the reservation covers every tile Detour will touch.
    const float reach = 1.42f * std::max(halfExtents.x, halfExtents.z);
    // Half extents of 1 and 2 give a reach of 2.84, beyond the half diagonal of 2.24, so the
    // bounds hold for any yaw.
    const float bmin[3] = {center.x - reach, center.y - halfExtents.y - 0.01f, center.z - reach};
    const float bmax[3] = {center.x + reach, center.y + halfExtents.y + 0.01f, center.z + reach};
    if (!Reserve(bmin, bmax)) return ObstacleChange::Busy;
    dtObstacleRef result = 0;
    const dtStatus status = cache_->addBoxObstacle(&center.x, &halfExtents.x, yaw, &result);
    if (dtStatusFailed(status)) {
        // The reservation stays: a pass a little under budget is harmless.
        return (status & DT_OUT_OF_MEMORY) ? ObstacleChange::Full : ObstacleChange::Busy;
    }
    ref = result;
    return ObstacleChange::Queued;
}

// True means the caller can forget the obstacle: its removal is queued or there was nothing to
// remove.
bool NavMeshTiles::RemoveObstacle(std::uint32_t ref) {
    if (!cache_) return true;
    const dtTileCacheObstacle* obstacle = cache_->getObstacleByRef(static_cast<dtObstacleRef>(ref));
    if (!obstacle) return true;  // never added or already gone: nothing to take out
    float bmin[3], bmax[3];
    cache_->getObstacleBounds(obstacle, bmin, bmax);
    // Removing an obstacle rebuilds the tiles it had cut, so it draws on the same budget as adding
    // one.
    if (!Reserve(bmin, bmax)) return false;
    return dtStatusSucceed(cache_->removeObstacle(static_cast<dtObstacleRef>(ref)));
}

bool NavMeshTiles::UpdateTiles() {
    if (!cache_) return true;
    // Detour reads its queued requests only once the previous pass is rebuilt.
    if (rebuildsLeft_ == 0) {
        // The waiting pass becomes the one being rebuilt, and the emptied lists start collecting
        // the next. This must precede the update call, which reads the queue and rebuilds its
        // first tile in one go: 3 reserved tiles leave 2 after this call.
        rebuildsLeft_ = static_cast<int>(passTiles_.size());
        passTiles_.clear();
        passRequests_ = 0;
    }
    bool upToDate = false;
    cache_->update(0.0f, navMesh_, &upToDate);
    if (rebuildsLeft_ > 0) --rebuildsLeft_;
    return upToDate;
}

}  // namespace platform
