#include "platform/navigation/internal/SeparationGrid.h"

#include <cmath>

namespace platform {

void SeparationGrid::Build(const glm::vec2* points, const float* radii, std::size_t count, float margin,
                           const glm::vec2& min, const glm::vec2& max) {
    // The common disc: nine in ten are no larger.
    float common = 0.0f;
    maxRadius_ = 0.0f;
    if (count > 0) {
        scratch_.assign(radii, radii + count);
        const auto nth = scratch_.begin() + static_cast<std::ptrdiff_t>((count - 1) * 9 / 10);
        std::nth_element(scratch_.begin(), nth, scratch_.end());
        common = *nth;
        maxRadius_ = *std::max_element(nth, scratch_.end());
    }
    margin_ = margin;
    float cell = std::max(2.0f * common + margin, 1e-2f);
    const float spanX = std::max(max.x - min.x, cell);
    const float spanZ = std::max(max.y - min.y, cell);
    while ((spanX / cell + 1.0f) * (spanZ / cell + 1.0f) > static_cast<float>(kMaxCells)) cell *= 2.0f;
    minX_ = min.x;
    minZ_ = min.y;
    inverseCell_ = 1.0f / cell;
    width_ = static_cast<int>(spanX / cell) + 1;
    height_ = static_cast<int>(spanZ / cell) + 1;
    const auto cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    if (cellStart_.size() < cells + 1) cellStart_.resize(cells + 1);
    if (cellOf_.size() < count) cellOf_.resize(count);
    if (order_.size() < count) order_.resize(count);
    if (sorted_.size() < count) sorted_.resize(count);
    if (sortedCell_.size() < count) sortedCell_.resize(count);
    if (radius_.size() < count) radius_.resize(count);
    if (commonRadius_.size() < count) commonRadius_.resize(count);
    count_ = static_cast<std::uint32_t>(count);
    std::fill(cellStart_.begin(), cellStart_.begin() + static_cast<std::ptrdiff_t>(cells + 1), 0u);
    for (std::size_t i = 0; i < count; ++i) {
        const auto c = static_cast<std::uint32_t>(CellZ(points[i].y) * width_ + CellX(points[i].x));
        cellOf_[i] = c;
        ++cellStart_[c + 1];
    }
    // Prefix sums: cellStart_[c + 1] is the end of cell c. Filling from the back moves it to the
    // cell's beginning (and keeps each cell in index order); one shift left restores "cell c spans
    // [start[c], start[c + 1])".
    for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    for (std::size_t i = count; i-- > 0;) order_[--cellStart_[cellOf_[i] + 1]] = static_cast<std::uint32_t>(i);
    for (std::size_t c = 0; c < cells; ++c) cellStart_[c] = cellStart_[c + 1];
    cellStart_[cells] = static_cast<std::uint32_t>(count);
    large_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t from = order_[i];
        sorted_[i] = points[from];
        sortedCell_[i] = cellOf_[from];
        radius_[i] = radii[from];
        // Far enough below zero that no sum with another radius and the margin reaches zero.
        commonRadius_[i] = radii[from] > common ? -1.0e30f : radii[from];
        if (radii[from] > common) large_.push_back(static_cast<std::uint32_t>(i));
    }
}

}  // namespace platform
