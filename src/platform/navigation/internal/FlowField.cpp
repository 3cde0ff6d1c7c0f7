#include "platform/navigation/internal/FlowField.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/navigation/internal/NavMeshTiles.h"

namespace platform {
namespace {

constexpr int kMaxCellsPerSide = 320;
constexpr int kSeedSearchRings = 4;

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
    if (extent / cell_ > static_cast<float>(kMaxCellsPerSide)) cell_ = extent / static_cast<float>(kMaxCellsPerSide);
    originX_ = min.x;
    originZ_ = min.z;
    width_ = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / cell_)));
    height_ = std::max(1, static_cast<int>(std::ceil((max.z - min.z) / cell_)));
    const auto cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    walkable_.assign(cells, 0);
    centreIn_.assign(cells, 0);
    cornerIn_.assign(static_cast<std::size_t>(width_ + 1) * static_cast<std::size_t>(height_ + 1), 0);
    heights_.assign(cells, 0.0f);
    current_.assign(cells, kFar);
    next_.assign(cells, kFar);
    state_.assign(cells, 0);
    linkNext_.assign(cells, -1);
    linkPrev_.assign(cells, -1);
    key_.assign(cells, 0);
    building_ = false;
    ready_ = false;
    RefreshMask(tiles, glm::vec2(min.x, min.z), glm::vec2(max.x, max.z));
}

int FlowField::walkableCells() const {
    return static_cast<int>(std::count(walkable_.begin(), walkable_.end(), std::uint8_t{1}));
}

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
            walkable_[index] = centreIn_[index] && corners ? 1 : 0;
        }
    }
}

glm::vec2 FlowField::Centre(int x, int z) const {
    return {originX_ + (static_cast<float>(x) + 0.5f) * cell_, originZ_ + (static_cast<float>(z) + 0.5f) * cell_};
}

int FlowField::CellIndex(const glm::vec2& point) const {
    const float fx = (point.x - originX_) / cell_;
    const float fz = (point.y - originZ_) / cell_;
    if (!(fx >= 0.0f) || !(fz >= 0.0f)) return -1;  // NaN too
    const int x = static_cast<int>(fx);
    const int z = static_cast<int>(fz);
    if (x >= width_ || z >= height_) return -1;
    return z * width_ + x;
}

bool FlowField::Walkable(const glm::vec2& point) const {
    const int index = CellIndex(point);
    return index >= 0 && walkable_[static_cast<std::size_t>(index)];
}

float FlowField::Height(const glm::vec2& point, float fallback) const {
    const int index = CellIndex(point);
    if (index < 0 || !centreIn_[static_cast<std::size_t>(index)]) return fallback;
    return heights_[static_cast<std::size_t>(index)];
}

int FlowField::Level(const glm::vec2& point) const {
    const int index = CellIndex(point);
    if (index < 0) return 0;
    const auto i = static_cast<std::size_t>(index);
    return walkable_[i] ? 2 : centreIn_[i] ? 1 : 0;
}

glm::vec2 FlowField::Constrain(const glm::vec2& from, const glm::vec2& delta) const {
    const float length = glm::length(delta);
    if (!(length > 0.0f)) return from;
    const int steps = std::max(1, static_cast<int>(std::ceil(length / (0.5f * cell_))));
    const glm::vec2 step = delta / static_cast<float>(steps);
    glm::vec2 p = from;
    for (int i = 0; i < steps; ++i) {
        // Never down: from a walkable cell only into walkable ones, from the mesh's rim only onto
        // the mesh, and from off the mesh (a hole just carved under the agent) anywhere.
        const int level = Level(p);
        auto allowed = [&](const glm::vec2& q) { return Level(q) >= level; };
        if (allowed(p + step)) {
            p += step;
        } else if (allowed(p + glm::vec2(step.x, 0.0f))) {
            p.x += step.x;
        } else if (allowed(p + glm::vec2(0.0f, step.y))) {
            p.y += step.y;
        } else {
            break;
        }
    }
    return p;
}

// ---- building ----

bool FlowField::StartBuild(const glm::vec2& goal) {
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
            building_ = false;
            return false;
        }
    }
    std::fill(next_.begin(), next_.end(), kFar);
    std::fill(state_.begin(), state_.end(), std::uint8_t{0});
    heads_.fill(-1);
    trialCount_ = 0;
    const int sx = seed % width_;
    const int sz = seed / width_;
    const float start = glm::length(Centre(sx, sz) - goal);
    next_[static_cast<std::size_t>(seed)] = start;
    currentKey_ = static_cast<int>(start / (cell_ / kKeysPerCell));
    state_[static_cast<std::size_t>(seed)] = 1;
    ++trialCount_;
    Link(seed, currentKey_);
    buildGoal_ = goal;
    building_ = true;
    return true;
}

void FlowField::Link(int cell, int key) {
    key = std::clamp(key, currentKey_, currentKey_ + kBuckets - 1);
    const auto c = static_cast<std::size_t>(cell);
    key_[c] = key;
    const int bucket = key & (kBuckets - 1);
    linkPrev_[c] = -1;
    linkNext_[c] = heads_[static_cast<std::size_t>(bucket)];
    if (linkNext_[c] >= 0) linkPrev_[static_cast<std::size_t>(linkNext_[c])] = cell;
    heads_[static_cast<std::size_t>(bucket)] = cell;
}

void FlowField::Unlink(int cell) {
    const auto c = static_cast<std::size_t>(cell);
    const int bucket = key_[c] & (kBuckets - 1);
    if (linkPrev_[c] >= 0) {
        linkNext_[static_cast<std::size_t>(linkPrev_[c])] = linkNext_[c];
    } else {
        heads_[static_cast<std::size_t>(bucket)] = linkNext_[c];
    }
    if (linkNext_[c] >= 0) linkPrev_[static_cast<std::size_t>(linkNext_[c])] = linkPrev_[c];
    linkNext_[c] = -1;
    linkPrev_[c] = -1;
}

int FlowField::PopMin() {
    if (trialCount_ == 0) return -1;
    while (heads_[static_cast<std::size_t>(currentKey_ & (kBuckets - 1))] < 0) ++currentKey_;
    const int cell = heads_[static_cast<std::size_t>(currentKey_ & (kBuckets - 1))];
    Unlink(cell);
    --trialCount_;
    return cell;
}

float FlowField::Solve(int x, int z) const {
    auto frozen = [this](int cx, int cz) {
        if (cx < 0 || cz < 0 || cx >= width_ || cz >= height_) return kFar;
        const auto index = static_cast<std::size_t>(cz * width_ + cx);
        return state_[index] == 2 ? next_[index] : kFar;
    };
    float a = std::min(frozen(x - 1, z), frozen(x + 1, z));
    float b = std::min(frozen(x, z - 1), frozen(x, z + 1));
    if (a > b) std::swap(a, b);
    const float h = cell_;
    if (b >= kFar || b - a >= h) return a + h;
    const float d = b - a;
    return 0.5f * (a + b + std::sqrt(2.0f * h * h - d * d));
}

bool FlowField::Advance(int budget, int& cellsDone) {
    cellsDone = 0;
    if (!building_) return false;
    const float keyScale = kKeysPerCell / cell_;
    while (cellsDone < budget) {
        const int cell = PopMin();
        if (cell < 0) {
            current_.swap(next_);
            goal_ = buildGoal_;
            ready_ = true;
            building_ = false;
            return true;
        }
        ++cellsDone;
        state_[static_cast<std::size_t>(cell)] = 2;
        const int x = cell % width_;
        const int z = cell / width_;
        const int nx[4] = {x - 1, x + 1, x, x};
        const int nz[4] = {z, z, z - 1, z + 1};
        for (int i = 0; i < 4; ++i) {
            if (nx[i] < 0 || nz[i] < 0 || nx[i] >= width_ || nz[i] >= height_) continue;
            const int n = nz[i] * width_ + nx[i];
            const auto ni = static_cast<std::size_t>(n);
            if (!walkable_[ni] || state_[ni] == 2) continue;
            const float t = Solve(nx[i], nz[i]);
            if (!(t < next_[ni])) continue;
            next_[ni] = t;
            if (state_[ni] == 1) {
                Unlink(n);
            } else {
                state_[ni] = 1;
                ++trialCount_;
            }
            Link(n, static_cast<int>(t * keyScale));
        }
    }
    return false;
}

// ---- sampling ----

float FlowField::CurrentAt(int x, int z) const {
    if (x < 0 || z < 0 || x >= width_ || z >= height_) return kFar;
    const auto index = static_cast<std::size_t>(z * width_ + x);
    return walkable_[index] ? current_[index] : kFar;
}

glm::vec2 FlowField::CellDirection(int x, int z) const {
    // Upwind differences: towards the lower neighbour on each axis, none where both are higher.
    const float t = CurrentAt(x, z);
    const float left = CurrentAt(x - 1, z), right = CurrentAt(x + 1, z);
    const float down = CurrentAt(x, z - 1), up = CurrentAt(x, z + 1);
    float gx = 0.0f, gz = 0.0f;
    if (left < t || right < t) gx = left < right ? (t - left) : (right - t);
    if (down < t || up < t) gz = down < up ? (t - down) : (up - t);
    const float length = std::sqrt(gx * gx + gz * gz);
    if (!(length > 1e-6f)) return glm::vec2(0.0f);
    return glm::vec2(-gx, -gz) / length;
}

FlowField::Sample FlowField::At(const glm::vec2& point) const {
    Sample sample;
    if (!ready_ || width_ == 0) return sample;
    const float fx = (point.x - originX_) / cell_ - 0.5f;
    const float fz = (point.y - originZ_) / cell_ - 0.5f;
    if (!std::isfinite(fx) || !std::isfinite(fz)) return sample;
    const int x0 = static_cast<int>(std::floor(fx));
    const int z0 = static_cast<int>(std::floor(fz));
    const float tx = fx - static_cast<float>(x0);
    const float tz = fz - static_cast<float>(z0);
    glm::vec2 direction(0.0f);
    float distance = 0.0f;
    float weight = 0.0f;
    const int dx[4] = {0, 1, 0, 1};
    const int dz[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        const int x = x0 + dx[i], z = z0 + dz[i];
        const float t = CurrentAt(x, z);
        if (t >= kFar) continue;
        const float w = (dx[i] ? tx : 1.0f - tx) * (dz[i] ? tz : 1.0f - tz) + 1e-6f;
        direction += CellDirection(x, z) * w;
        distance += t * w;
        weight += w;
    }
    if (weight <= 0.0f) return sample;
    const float length = glm::length(direction);
    if (length < 0.1f * weight) {
        // The neighbours disagree (a ridge between two ways round an obstacle): take the way of
        // the cell the point is in.
        const int index = CellIndex(point);
        if (index < 0) return sample;
        direction = CellDirection(index % width_, index / width_);
        if (glm::length(direction) < 0.5f) return sample;
    } else {
        direction /= length;
    }
    sample.direction = direction;
    sample.distance = distance / weight;
    sample.valid = true;
    return sample;
}

}  // namespace platform
