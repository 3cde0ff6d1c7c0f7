/*
 * Computes the walking distance to a goal for the cells of a grid laid over one navigation mesh,
 * spread over many calls. Init sizes the grid and has RefreshMask mark the walkable cells;
 * StartBuild seeds the goal, and Advance spreads outwards from it, taking the nearest cell from
 * PopMin, giving its neighbours a distance with Solve and queueing them with Push. The result
 * grows in known_ and replaces field_ only when complete, so the previous field lasts until then.
 * Init must come first, as RefreshMask and StartBuild return at once on a grid of zero width.
 */
#include "platform/navigation/internal/FlowField.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/base/Assert.h"
#include "platform/navigation/internal/NavMeshTiles.h"

namespace platform {
namespace {

constexpr int kMaxCellsPerSide = 320;
constexpr int kSeedSearchRings = 4;

// A point inside lies on the same side of each edge, whichever way the polygon winds, so only a
// mix of signs means outside. The tolerance counts points on an edge as inside, so a point on the
// border of two polygons is not lost by both.
bool InsideConvex(const glm::vec2& p, const glm::vec3* corners, int count) {
    bool anyPositive = false;
    bool anyNegative = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const float ax = corners[j].x, az = corners[j].z;
        const float bx = corners[i].x, bz = corners[i].z;
        const float cross = (bx - ax) * (p.y - az) - (bz - az) * (p.x - ax);
        if (cross > 1e-5f) anyPositive = true;
        if (cross < -1e-5f) anyNegative = true;
        if (anyPositive && anyNegative) return false;
    }
    return true;
}

}  // namespace

void FlowField::Init(const NavMeshTiles& tiles) {
    const glm::vec3 min = tiles.boundsMin();
    const glm::vec3 max = tiles.boundsMax();
    const float extent = std::max(max.x - min.x, max.z - min.z);
    cell_ = std::max(0.5f, 2.0f * tiles.settings().cellSize);
    // Large meshes get coarser cells instead of a larger grid. With a cellSize of 0.2 a cell is
    // 0.5 wide; an extent of 100 needs 200 of them, while 200 would need 400 and so gets cells of
    // 0.625.
    if (extent / cell_ > static_cast<float>(kMaxCellsPerSide)) cell_ = extent / static_cast<float>(kMaxCellsPerSide);
    // One cell of margin all round: the outer ring lies beyond the mesh and is never walkable, so
    // the neighbours of a walkable cell are always in the grid.
    inverseCell_ = 1.0f / cell_;
    originX_ = min.x - cell_;
    originZ_ = min.z - cell_;
    width_ = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / cell_))) + 2;
    height_ = std::max(1, static_cast<int>(std::ceil((max.z - min.z) / cell_))) + 2;
    const auto cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    walkable_.assign(cells, 0);
    centreIn_.assign(cells, 0);
    cornerIn_.assign(static_cast<std::size_t>(width_ + 1) * static_cast<std::size_t>(height_ + 1), 0);
    heights_.assign(cells, 0.0f);
    field_.assign(cells, kFar);
    known_.assign(cells, kFar);
    tentative_.assign(cells, kFar);
    state_.assign(cells, kBlocked);
    entries_.assign(cells * 4 + 16, Entry{});
    needed_.assign(cells, 0);
    neededCells_.clear();
    neededCells_.reserve(cells);
    building_ = false;
    ready_ = false;
    RefreshMask(tiles, glm::vec2(min.x, min.z), glm::vec2(max.x, max.z));
}

int FlowField::walkableCells() const {
    return static_cast<int>(std::count(walkable_.begin(), walkable_.end(), std::uint8_t{1}));
}

// Tests lattice corners and cell centres in the rectangle against the polygons near it. state_ is
// not touched, so a build under way goes on with the mask that StartBuild copied.
void FlowField::RefreshMask(const NavMeshTiles& tiles, const glm::vec2& min, const glm::vec2& max) {
    if (width_ == 0) return;
    // Cell and corner index ranges of the rectangle.
    const int cx0 = std::clamp(static_cast<int>(std::floor((min.x - originX_) / cell_)), 0, width_ - 1);
    const int cz0 = std::clamp(static_cast<int>(std::floor((min.y - originZ_) / cell_)), 0, height_ - 1);
    const int cx1 = std::clamp(static_cast<int>(std::ceil((max.x - originX_) / cell_)), 0, width_ - 1);
    const int cz1 = std::clamp(static_cast<int>(std::ceil((max.y - originZ_) / cell_)), 0, height_ - 1);
    const int stride = width_ + 1;
    for (int z = cz0; z <= cz1; ++z) {
        for (int x = cx0; x <= cx1; ++x) centreIn_[static_cast<std::size_t>(z * width_ + x)] = 0;
    }
    for (int z = cz0; z <= cz1 + 1; ++z) {
        for (int x = cx0; x <= cx1 + 1; ++x) cornerIn_[static_cast<std::size_t>(z * stride + x)] = 0;
    }
    const glm::vec2 from(originX_ + static_cast<float>(cx0) * cell_, originZ_ + static_cast<float>(cz0) * cell_);
    const glm::vec2 to(originX_ + static_cast<float>(cx1 + 1) * cell_, originZ_ + static_cast<float>(cz1 + 1) * cell_);
    tiles.ForEachPolygon(
        from - glm::vec2(cell_), to + glm::vec2(cell_), [&](const glm::vec3* corners, int count, PolyRef ref) {
            float minX = corners[0].x, maxX = corners[0].x, minZ = corners[0].z, maxZ = corners[0].z, sumY = 0.0f;
            for (int i = 0; i < count; ++i) {
                minX = std::min(minX, corners[i].x);
                maxX = std::max(maxX, corners[i].x);
                minZ = std::min(minZ, corners[i].z);
                maxZ = std::max(maxZ, corners[i].z);
                sumY += corners[i].y;
            }
            const float fallbackY = sumY / static_cast<float>(count);
            // Corners of the lattice inside the polygon.
            const int kx0 = std::max(cx0, static_cast<int>(std::ceil((minX - originX_) / cell_)));
            // Rounding the low end up and the high end down keeps to lattice points within the
            // polygon's bounds. With an origin of -0.5 and cells of 0.5, x from 0.2 to 1.4 gives
            // corners 2 and 3, at 0.5 and 1.0.
            const int kx1 = std::min(cx1 + 1, static_cast<int>(std::floor((maxX - originX_) / cell_)));
            const int kz0 = std::max(cz0, static_cast<int>(std::ceil((minZ - originZ_) / cell_)));
            const int kz1 = std::min(cz1 + 1, static_cast<int>(std::floor((maxZ - originZ_) / cell_)));
            for (int z = kz0; z <= kz1; ++z) {
                for (int x = kx0; x <= kx1; ++x) {
                    auto& in = cornerIn_[static_cast<std::size_t>(z * stride + x)];
                    if (in) continue;
                    const glm::vec2 p(originX_ + static_cast<float>(x) * cell_,
                                      originZ_ + static_cast<float>(z) * cell_);
                    if (InsideConvex(p, corners, count)) in = 1;
                }
            }
            // Cell centres inside the polygon, with the mesh height there.
            const int ix0 = std::max(cx0, static_cast<int>(std::ceil((minX - originX_) / cell_ - 0.5f)));
            // Centres sit half a cell in, hence the 0.5: the same span gives cells 1 to 3, with
            // centres at 0.25, 0.75 and 1.25.
            const int ix1 = std::min(cx1, static_cast<int>(std::floor((maxX - originX_) / cell_ - 0.5f)));
            const int iz0 = std::max(cz0, static_cast<int>(std::ceil((minZ - originZ_) / cell_ - 0.5f)));
            const int iz1 = std::min(cz1, static_cast<int>(std::floor((maxZ - originZ_) / cell_ - 0.5f)));
            for (int z = iz0; z <= iz1; ++z) {
                for (int x = ix0; x <= ix1; ++x) {
                    const auto index = static_cast<std::size_t>(z * width_ + x);
                    if (centreIn_[index]) continue;
                    const glm::vec2 p = Centre(x, z);
                    if (!InsideConvex(p, corners, count)) continue;
                    centreIn_[index] = 1;
                    float h = fallbackY;
                    if (!tiles.PolyHeight(ref, glm::vec3(p.x, fallbackY, p.y), h)) h = fallbackY;
                    heights_[index] = h;
                }
            }
        });
    for (int z = cz0; z <= cz1; ++z) {
        for (int x = cx0; x <= cx1; ++x) {
            const auto index = static_cast<std::size_t>(z * width_ + x);
            const bool corners = cornerIn_[static_cast<std::size_t>(z * stride + x)] &&
                                 cornerIn_[static_cast<std::size_t>(z * stride + x + 1)] &&
                                 cornerIn_[static_cast<std::size_t>((z + 1) * stride + x)] &&
                                 cornerIn_[static_cast<std::size_t>((z + 1) * stride + x + 1)];
            const bool border = x == 0 || z == 0 || x == width_ - 1 || z == height_ - 1;
            // A centre on the mesh is not enough: a cell with one corner over a hole or past an
            // edge is refused.
            walkable_[index] = centreIn_[index] && corners && !border ? 1 : 0;
        }
    }
}

glm::vec2 FlowField::Centre(int x, int z) const {
    return {originX_ + (static_cast<float>(x) + 0.5f) * cell_, originZ_ + (static_cast<float>(z) + 0.5f) * cell_};
}

// ---- building ----

bool FlowField::StartBuild(const glm::vec2& goal, const glm::vec2* users, std::size_t userCount) {
    if (width_ == 0) return false;
    // The seed: the goal's cell, or the walkable cell nearest to it a few rings out.
    int seed = CellIndex(goal);
    if (seed < 0 || !walkable_[static_cast<std::size_t>(seed)]) {
        seed = -1;
        const int gx = static_cast<int>(std::floor((goal.x - originX_) / cell_));
        const int gz = static_cast<int>(std::floor((goal.y - originZ_) / cell_));
        float best = kFar;
        for (int z = gz - kSeedSearchRings; z <= gz + kSeedSearchRings; ++z) {
            for (int x = gx - kSeedSearchRings; x <= gx + kSeedSearchRings; ++x) {
                if (x < 0 || z < 0 || x >= width_ || z >= height_) continue;
                if (!walkable_[static_cast<std::size_t>(z * width_ + x)]) continue;
                const float d = glm::length(Centre(x, z) - goal);
                if (d < best) {
                    best = d;
                    seed = z * width_ + x;
                }
            }
        }
        if (seed < 0) {
            // A failed start also drops a build that was under way, but field_ and goal_ stay as
            // they were.
            building_ = false;
            return false;
        }
    }
    std::fill(known_.begin(), known_.end(), kFar);
    std::fill(tentative_.begin(), tentative_.end(), kFar);
    for (std::size_t i = 0; i < state_.size(); ++i) state_[i] = walkable_[i] ? kOpen : kBlocked;
    heads_.fill(-1);
    entryCount_ = 0;
    pending_ = 0;
    for (std::uint32_t c : neededCells_) needed_[c] = 0;
    neededCells_.clear();
    for (std::size_t i = 0; i < userCount; ++i) {
        const int index = CellIndex(users[i]);
        if (index < 0 || !walkable_[static_cast<std::size_t>(index)] || needed_[static_cast<std::size_t>(index)]) {
            continue;
        }
        needed_[static_cast<std::size_t>(index)] = 1;
        neededCells_.push_back(static_cast<std::uint32_t>(index));
    }
    neededLeft_ = neededCells_.size();
    // The limit stays open until the last user cell is frozen. With users given but none on a
    // walkable cell, only a margin round the goal is built; with no users at all, the field covers
    // everything the goal can reach.
    stopAt_ = userCount > 0 && neededLeft_ == 0 ? kUserMargin : kFar;
    const int sx = seed % width_;
    const int sz = seed / width_;
    const float start = glm::length(Centre(sx, sz) - goal);
    tentative_[static_cast<std::size_t>(seed)] = start;
    // Keys count eighths of a cell: a start 0.25 from the goal with cells of 0.5 gives 0.25 /
    // 0.0625 = 4. This has to be set before Push, which clamps to it.
    currentKey_ = static_cast<int>(start / (cell_ / kKeysPerCell));
    Push(seed, currentKey_);
    buildGoal_ = goal;
    building_ = true;
    return true;
}

// The queue: buckets of keys (distance over an eighth of a cell) as singly linked lists through
// an entry pool. A cell whose distance improves is pushed again rather than moved; its older
// entries pop later and are skipped, as the cell is frozen by then. Every walkable cell is
// pushed at most once per neighbour, so the pool never runs out.
void FlowField::Push(int cell, int key) {
    STRONDEL_ASSERT(entryCount_ < entries_.size());
    if (entryCount_ >= entries_.size()) return;
    // The buckets form a ring, so a key must lie less than one turn ahead of currentKey_. A lower
    // key would land in a bucket already passed and wait a whole turn; a higher one would share a
    // bucket with nearer keys. The masking needs kBuckets to be a power of two.
    key = std::clamp(key, currentKey_, currentKey_ + kBuckets - 1);
    const auto bucket = static_cast<std::size_t>(key & (kBuckets - 1));
    entries_[entryCount_] = {cell, heads_[bucket]};
    heads_[bucket] = static_cast<std::int32_t>(entryCount_);
    ++entryCount_;
    ++pending_;
}

int FlowField::PopMin() {
    while (pending_ > 0) {
        auto bucket = static_cast<std::size_t>(currentKey_ & (kBuckets - 1));
        // This ends because pending_ is above 0 and the queued keys lie within one turn. Entries
        // of one bucket come out newest first, not sorted, so the order is exact only to about an
        // eighth of a cell.
        while (heads_[bucket] < 0) {
            ++currentKey_;
            bucket = static_cast<std::size_t>(currentKey_ & (kBuckets - 1));
        }
        const Entry entry = entries_[static_cast<std::size_t>(heads_[bucket])];
        heads_[bucket] = entry.next;
        --pending_;
        if (state_[static_cast<std::size_t>(entry.cell)] != kFrozen) return entry.cell;
    }
    return -1;
}

float FlowField::Solve(std::size_t cell) const {
    // Only frozen neighbours count (known_ is far for the others); `cell` is walkable, so inside
    // the margin and its four neighbours are in the grid.
    const auto w = static_cast<std::size_t>(width_);
    float a = std::min(known_[cell - 1], known_[cell + 1]);
    float b = std::min(known_[cell - w], known_[cell + w]);
    if (a > b) std::swap(a, b);
    const float h = cell_;
    // With one usable axis, or two that differ by a cell or more, the front arrives straight along
    // the nearer axis.
    if (b >= kFar || b - a >= h) return a + h;
    const float d = b - a;
    // The larger root t of (t - a)^2 + (t - b)^2 = h^2, for a front crossing the cell at an angle.
    // With h 0.5, a 1.0 and b 1.2 it gives about 1.44, less than the 1.5 of a straight step.
    return 0.5f * (a + b + std::sqrt(2.0f * h * h - d * d));
}

// Freezes at most `budget` cells and returns true only in the call that completes the build; false
// means either more to do or no build running. If the last cell uses up the budget, completion
// comes with the next call.
bool FlowField::Advance(int budget, int& cellsDone) {
    cellsDone = 0;
    if (!building_) return false;
    const float keyScale = kKeysPerCell / cell_;
    const auto w = static_cast<std::size_t>(width_);
    while (cellsDone < budget) {
        int cell = PopMin();
        if (cell >= 0 && tentative_[static_cast<std::size_t>(cell)] > stopAt_) cell = -1;  // far enough
        if (cell < 0) {
            // Publishes the result in one step without copying; known_ is left with older values,
            // which StartBuild overwrites. Cells the front did not reach hold kFar.
            field_.swap(known_);
            goal_ = buildGoal_;
            ready_ = true;
            building_ = false;
            return true;
        }
        ++cellsDone;
        const auto c = static_cast<std::size_t>(cell);
        state_[c] = kFrozen;
        known_[c] = tentative_[c];
        // Cells freeze in rising distance, so the last user cell is about the farthest, and the
        // margin is measured from it. If a user's cell is cut off from the goal, the count does
        // not reach 0 and the front runs until the queue is empty.
        if (needed_[c] && --neededLeft_ == 0) stopAt_ = known_[c] + kUserMargin;
        const std::size_t neighbours[4] = {c - 1, c + 1, c - w, c + w};
        for (std::size_t n : neighbours) {
            if (state_[n] >= kFrozen) continue;  // frozen or blocked
            const float t = Solve(n);
            if (!(t < tentative_[n])) continue;
            tentative_[n] = t;
            state_[n] = kTrial;
            Push(static_cast<int>(n), static_cast<int>(t * keyScale));
        }
    }
    return false;
}

}  // namespace platform
