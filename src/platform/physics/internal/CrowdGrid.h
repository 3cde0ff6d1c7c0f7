#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {

// Boxes in the columns of a uniform grid on the ground plane (x, z), hashed into a table, for the
// colliders of a crowd: many on layers that ignore themselves, so that they never need to find
// each other and only the few other colliders ask "which of them are here". Rebuilt whole by
// counting sort whenever they moved, which costs less than keeping a tree up to date under a
// horde that moves every step.
//
// A box is listed in every column it covers; one that would cover more than kMaxColumns columns
// goes into a short list that every query walks. A query reports each box it touches once. When
// the boxes' columns make a compact rectangle (a horde round the player), each column has its own
// slot in row order, so neighbouring columns are neighbours in memory; scattered boxes share a
// hashed table.
// Allocates only when the boxes outgrow the storage of earlier builds.
class CrowdGrid {
public:
    static constexpr int kMaxColumns = 64;

    struct Entry {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
        std::int32_t id = -1;
        std::int32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;  // the columns it covers
    };

    void Clear() { entries_.clear(); }
    void Add(std::int32_t id, const glm::vec3& min, const glm::vec3& max) { entries_.push_back({min, max, id}); }
    // Sorts the boxes added since Clear into their columns.
    void Build();
    std::size_t size() const { return entries_.size(); }
    float cellSize() const { return cellSize_; }

    // Calls visit(id) once for every box that overlaps [min, max] (touching counts).
    template <class F>
    void Query(const glm::vec3& min, const glm::vec3& max, F&& visit) const {
        for (std::uint32_t e : large_) {
            if (Overlaps(entries_[e], min, max)) visit(entries_[e].id);
        }
        if (cellStart_.empty()) return;
        int qx0 = Column(min.x), qz0 = Column(min.z);
        int qx1 = Column(max.x), qz1 = Column(max.z);
        if (direct_) {
            // Outside the rectangle there is nothing.
            qx0 = qx0 > originX_ ? qx0 : originX_;
            qz0 = qz0 > originZ_ ? qz0 : originZ_;
            qx1 = qx1 < lastX_ ? qx1 : lastX_;
            qz1 = qz1 < lastZ_ ? qz1 : lastZ_;
            if (qx0 > qx1 || qz0 > qz1) return;
        }
        // A query over more columns than boxes walks the boxes instead.
        const double columns = (static_cast<double>(qx1) - qx0 + 1.0) * (static_cast<double>(qz1) - qz0 + 1.0);
        if (columns > static_cast<double>(entries_.size())) {
            for (std::uint32_t e = 0; e < entries_.size(); ++e) {
                if (!IsLarge(entries_[e]) && Overlaps(entries_[e], min, max)) visit(entries_[e].id);
            }
            return;
        }
        for (int z = qz0; z <= qz1; ++z) {
            for (int x = qx0; x <= qx1; ++x) {
                const std::uint32_t bucket = Bucket(x, z);
                for (std::uint32_t k = cellStart_[bucket]; k < cellStart_[bucket + 1]; ++k) {
                    const Entry& e = entries_[items_[k]];
                    // Other columns share the bucket; and a box over several columns of the query
                    // is reported from the first of them only.
                    if (x < e.x0 || x > e.x1 || z < e.z0 || z > e.z1) continue;
                    if (x != (e.x0 > qx0 ? e.x0 : qx0) || z != (e.z0 > qz0 ? e.z0 : qz0)) continue;
                    if (Overlaps(e, min, max)) visit(e.id);
                }
            }
        }
    }

private:
    static bool Overlaps(const Entry& e, const glm::vec3& min, const glm::vec3& max) {
        return e.min.x <= max.x && e.max.x >= min.x && e.min.y <= max.y && e.max.y >= min.y && e.min.z <= max.z &&
               e.max.z >= min.z;
    }
    static bool IsLarge(const Entry& e) { return e.x0 > e.x1; }
    int Column(float v) const {
        const float c = std::floor(v * inverseCell_);
        // Far-away or non-finite coordinates share the outermost columns.
        if (!(c > -1.0e6f)) return -1000000;
        if (c > 1.0e6f) return 1000000;
        return static_cast<int>(c);
    }
    std::size_t BucketsOf(const Entry& e, std::uint32_t* buckets) const;
    std::uint32_t Bucket(int x, int z) const {
        if (direct_)
            return static_cast<std::uint32_t>(x - originX_) + static_cast<std::uint32_t>(z - originZ_) * width_;
        const std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
        return h & mask_;
    }

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> cellStart_;  // mask_ + 2 entries
    std::vector<std::uint32_t> items_;      // entry indices, bucket by bucket
    std::vector<std::uint32_t> large_;
    std::uint32_t mask_ = 0;
    // The rectangle of columns when they have a slot each.
    bool direct_ = false;
    int originX_ = 0, originZ_ = 0, lastX_ = 0, lastZ_ = 0;
    std::uint32_t width_ = 0;
    float cellSize_ = 1.0f;
    float inverseCell_ = 1.0f;
};

}  // namespace platform
