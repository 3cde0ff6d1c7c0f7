#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

// Discs on the ground plane sorted into the cells of a grid laid over their bounds, rebuilt every
// frame by counting sort, for the horde's separation: the pairs of discs that overlap (closer
// than their two radii and a margin).
//
// The cells fit the common disc (nine in ten are no larger), so a crowd of small agents meets
// only its own and the neighbouring cells' few; the larger discs each search as many cells round
// themselves as their reach spans. Everything the pair search reads lies in cell order, in flat
// arrays.
//
// Cost: linear in the discs plus the cells (the cell size grows on levels so large that the cells
// would outnumber kMaxCells); allocates only when either grows past its best.
class SeparationGrid {
public:
    static constexpr std::size_t kMaxCells = 1u << 17;
    static constexpr std::uint32_t kMaxClose = 64;

    // [min, max] holds the points; radii are at least 0.
    void Build(const glm::vec2* points, const float* radii, std::size_t count, float margin, const glm::vec2& min,
               const glm::vec2& max);

    // Calls visit(a, b, a - b, squared distance) once for every overlapping pair, a and b being
    // positions in the sorted order (OriginalOf gives the index given to Build), so whatever the
    // visit reads and writes per disc can lie in that order too, beside its neighbours. Each cell
    // meets its own discs and those of the cells to its right and in the row above, so every
    // neighbouring pair of common discs is met once; then each larger disc meets everyone in its
    // reach but the larger discs before it.
    template <class F>
    void ForEachPair(F&& visit) const {
        const auto w = static_cast<std::size_t>(width_);
        const float* radius = commonRadius_.data();
        const float margin = margin_;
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
                const float r = radius[i] + margin;
                // Gather the close ones without a branch per candidate (which is close is no more
                // predictable than a coin), then visit them. A larger disc's radius reads as
                // below zero here: it meets nobody (its own search finds its pairs).
                std::uint32_t close[kMaxClose];
                std::uint32_t count = 0;
                auto test = [&](std::uint32_t j) {
                    const glm::vec2 d = p - sorted_[j];
                    const float reach = std::max(r + radius[j], 0.0f);
                    close[count] = j;
                    count += (d.x * d.x + d.y * d.y < reach * reach) ? 1u : 0u;
                    if (count == kMaxClose) count = kMaxClose - 1;  // a crush: the first ones are enough
                };
                for (std::uint32_t j = i + 1; j < rightEnd; ++j) test(j);  // own cell, then the right one
                for (std::uint32_t j = upBegin; j < upEnd; ++j) test(j);
                for (std::uint32_t n = 0; n < count; ++n) {
                    const std::uint32_t j = close[n];
                    const glm::vec2 d = p - sorted_[j];
                    visit(i, j, d, d.x * d.x + d.y * d.y);
                }
            }
            begin = end;
        }
        for (std::uint32_t i : large_) {
            const glm::vec2 p = sorted_[i];
            const float r = radius_[i] + margin;
            const int span = static_cast<int>((r + maxRadius_) * inverseCell_) + 1;
            const int cx = CellX(p.x), cz = CellZ(p.y);
            const int x0 = std::max(cx - span, 0), x1 = std::min(cx + span, width_ - 1);
            const int z0 = std::max(cz - span, 0), z1 = std::min(cz + span, height_ - 1);
            for (int z = z0; z <= z1; ++z) {
                const std::size_t row = static_cast<std::size_t>(z) * w;
                const std::uint32_t rowEnd = cellStart_[row + static_cast<std::size_t>(x1) + 1];
                for (std::uint32_t j = cellStart_[row + static_cast<std::size_t>(x0)]; j < rowEnd; ++j) {
                    // Two larger discs meet once: at the first of them.
                    if (j == i || (radius[j] < 0.0f && j < i)) continue;
                    const glm::vec2 d = p - sorted_[j];
                    const float reach = r + radius_[j];
                    const float d2 = d.x * d.x + d.y * d.y;
                    if (d2 < reach * reach) visit(i, j, d, d2);
                }
            }
        }
    }

    // The index given to Build of the disc at sorted position `sorted`.
    std::uint32_t OriginalOf(std::uint32_t sorted) const { return order_[sorted]; }
    std::uint32_t count() const { return count_; }
    // Copies per-disc values from the order given to Build into the sorted order (`out` holds
    // count() values).
    template <class T>
    void Sort(const T* byIndex, T* out) const {
        for (std::uint32_t i = 0; i < count_; ++i) out[i] = byIndex[order_[i]];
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
    float margin_ = 0.0f;
    float maxRadius_ = 0.0f;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> cellOf_;
    std::vector<std::uint32_t> cellStart_;  // width * height + 1 entries
    std::vector<std::uint32_t> order_;
    std::vector<glm::vec2> sorted_;
    std::vector<std::uint32_t> sortedCell_;
    std::vector<float> radius_;        // sorted
    std::vector<float> commonRadius_;  // sorted; below zero for the larger discs
    std::vector<std::uint32_t> large_;
    std::vector<float> scratch_;
    std::uint32_t count_ = 0;
};

}  // namespace platform
