#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

// Points on the ground plane sorted into the cells of a grid laid over a rectangle (a mesh's
// bounds), rebuilt every frame by counting sort, for the horde's separation: the pairs of points
// close to each other. Points outside the rectangle count in its border cells.
//
// Cost: linear in the number of points plus the number of cells (the cell size grows on levels so
// large that the cells would outnumber kMaxCells); allocates only when either grows past its best.
class SeparationGrid {
public:
    static constexpr std::size_t kMaxCells = 1u << 17;
    static constexpr std::uint32_t kMaxClose = 64;

    // `cellSize` should be at least the largest distance queried; [min, max] should hold the
    // points (the smaller, the fewer cells to clear).
    void Build(const glm::vec2* points, std::size_t count, float cellSize, const glm::vec2& min, const glm::vec2& max);

    // Calls visit(a, b, a - b, squared distance) once for every pair of points closer than
    // `reach` (at most the cell size), a and b being indices into the points given to Build.
    // Each cell meets its own points and those of the cells to its right and in the row above,
    // so every neighbouring pair is met once; the points are read in cell order, from a sorted
    // copy.
    template <class F>
    void ForEachPair(float reach, F&& visit) const {
        const float reach2 = reach * reach;
        const auto w = static_cast<std::size_t>(width_);
        // Walks the occupied cells only: runs of the sorted points.
        for (std::uint32_t begin = 0; begin < count_;) {
            const std::size_t c = sortedCell_[begin];
            const std::uint32_t end = cellStart_[c + 1];
            const auto x = static_cast<int>(c % w);
            const auto z = static_cast<int>(c / w);
            const std::uint32_t rightEnd = x + 1 < width_ ? cellStart_[c + 2] : end;
            std::uint32_t upBegin = 0, upEnd = 0;
            if (z + 1 < height_) {
                const std::size_t row = c + w;
                upBegin = cellStart_[x > 0 ? row - 1 : row];
                upEnd = cellStart_[x + 1 < width_ ? row + 2 : row + 1];
            }
            for (std::uint32_t i = begin; i < end; ++i) {
                const glm::vec2 p = sorted_[i];
                // Gather the close ones without a branch per candidate (which is close is no more
                // predictable than a coin), then visit them.
                std::uint32_t close[kMaxClose];
                std::uint32_t count = 0;
                auto test = [&](std::uint32_t j) {
                    const glm::vec2 d = p - sorted_[j];
                    close[count] = j;
                    count += (d.x * d.x + d.y * d.y < reach2) ? 1u : 0u;
                    if (count == kMaxClose) count = kMaxClose - 1;  // a crush: the first ones are enough
                };
                for (std::uint32_t j = i + 1; j < rightEnd; ++j) test(j);  // own cell, then the right one
                for (std::uint32_t j = upBegin; j < upEnd; ++j) test(j);
                for (std::uint32_t n = 0; n < count; ++n) {
                    const std::uint32_t j = close[n];
                    const glm::vec2 d = p - sorted_[j];
                    visit(order_[i], order_[j], d, d.x * d.x + d.y * d.y);
                }
            }
            begin = end;
        }
    }

private:
    int CellX(float x) const { return Clamp((x - minX_) * inverseCell_, width_); }
    int CellZ(float z) const { return Clamp((z - minZ_) * inverseCell_, height_); }
    static int Clamp(float f, int size) {
        if (!(f > 0.0f)) return 0;  // NaN too
        return f >= static_cast<float>(size - 1) ? size - 1 : static_cast<int>(f);
    }

    float minX_ = 0.0f;
    float minZ_ = 0.0f;
    float inverseCell_ = 1.0f;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> cellOf_;
    std::vector<std::uint32_t> cellStart_;  // width * height + 1 entries
    std::vector<std::uint32_t> order_;
    std::vector<glm::vec2> sorted_;
    std::vector<std::uint32_t> sortedCell_;
    std::uint32_t count_ = 0;
};

}  // namespace platform
