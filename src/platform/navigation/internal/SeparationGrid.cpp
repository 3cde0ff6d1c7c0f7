#include "platform/navigation/internal/SeparationGrid.h"

#include <algorithm>
#include <cmath>

namespace platform {

int SeparationGrid::CellOf(float v) const {
    const float c = std::floor(v * inverseCell_);
    if (!(c > -1.0e9f && c < 1.0e9f)) return 0;  // NaN or absurd: all in one cell
    return static_cast<int>(c);
}

void SeparationGrid::Build(const glm::vec2* points, std::size_t count, float cellSize) {
    inverseCell_ = 1.0f / std::max(cellSize, 1e-3f);
    std::uint32_t buckets = 64;
    while (buckets < count * 2) buckets <<= 1;
    mask_ = buckets - 1;
    if (bucketStart_.size() < buckets + 1) bucketStart_.resize(buckets + 1);
    if (keys_.size() < count) keys_.resize(count);
    if (order_.size() < count) order_.resize(count);
    std::fill(bucketStart_.begin(), bucketStart_.begin() + buckets + 1, 0u);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t key = Hash(CellOf(points[i].x), CellOf(points[i].y));
        keys_[i] = key;
        ++bucketStart_[key + 1];
    }
    // Prefix sums: bucketStart_[b + 1] is the end of bucket b. Filling from the back moves it to
    // the bucket's beginning (and keeps each bucket in index order); one shift left restores
    // "bucket b spans [start[b], start[b + 1])".
    for (std::uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
    for (std::size_t i = count; i-- > 0;) order_[--bucketStart_[keys_[i] + 1]] = static_cast<std::uint32_t>(i);
    for (std::uint32_t b = 0; b < buckets; ++b) bucketStart_[b] = bucketStart_[b + 1];
    bucketStart_[buckets] = static_cast<std::uint32_t>(count);
}

}  // namespace platform
