#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

// A spatial hash of points on the ground plane, rebuilt every frame by counting sort, for the
// horde's neighbour queries. Buckets are hashed cells, so memory follows the number of points,
// not the size of the level; two cells sharing a bucket only cost a few extra distance checks.
//
// Cost: linear in the number of points; allocates only when the count grows past its best.
class SeparationGrid {
public:
    // `cellSize` should be at least the largest distance queried.
    void Build(const glm::vec2* points, std::size_t count, float cellSize);

    // Calls visit(index) once for every point in the 3 x 3 cells around `p` (a superset of those
    // within one cell size), at most `limit` of them.
    template <class F>
    void ForNear(const glm::vec2& p, int limit, F&& visit) const {
        if (bucketStart_.empty()) return;
        const int cx = CellOf(p.x);
        const int cz = CellOf(p.y);
        int seen = 0;
        std::uint32_t done[9];
        int doneCount = 0;
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                const std::uint32_t bucket = Hash(cx + dx, cz + dz);
                bool repeated = false;
                for (int k = 0; k < doneCount; ++k) repeated = repeated || done[k] == bucket;
                if (repeated) continue;  // two of the cells share a bucket
                done[doneCount++] = bucket;
                for (std::uint32_t i = bucketStart_[bucket]; i < bucketStart_[bucket + 1]; ++i) {
                    visit(order_[i]);
                    if (++seen >= limit) return;
                }
            }
        }
    }

private:
    int CellOf(float v) const;
    std::uint32_t Hash(int x, int z) const {
        const auto h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
        return h & mask_;
    }

    float inverseCell_ = 1.0f;
    std::uint32_t mask_ = 0;
    std::vector<std::uint32_t> keys_;
    std::vector<std::uint32_t> bucketStart_;  // mask_ + 2 entries
    std::vector<std::uint32_t> order_;
};

}  // namespace platform
