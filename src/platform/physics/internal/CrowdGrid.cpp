#include "platform/physics/internal/CrowdGrid.h"

#include <algorithm>

namespace platform {

namespace {

void ReserveAhead(std::vector<std::uint32_t>& list, std::size_t size) {
    if (size > list.capacity()) list.reserve(size + size / 2);
}

}  // namespace

void CrowdGrid::Build() {
    large_.clear();
    items_.clear();
    if (entries_.empty()) {
        cellStart_.clear();
        return;
    }
    // Columns twice the mean box: most boxes cover one to four of them.
    double width = 0.0;
    for (const Entry& e : entries_) width += static_cast<double>(std::max(e.max.x - e.min.x, e.max.z - e.min.z));
    const auto mean = static_cast<float>(width / static_cast<double>(entries_.size()));
    cellSize_ = std::clamp(2.0f * (std::isfinite(mean) ? mean : 1.0f), 0.25f, 16.0f);
    inverseCell_ = 1.0f / cellSize_;

    // Columns first, and the rectangle they make.
    direct_ = false;
    int loX = 0, loZ = 0, hiX = 0, hiZ = 0;
    bool any = false;
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        e.x0 = Column(e.min.x);
        e.z0 = Column(e.min.z);
        e.x1 = Column(e.max.x);
        e.z1 = Column(e.max.z);
        const double columns = (static_cast<double>(e.x1) - e.x0 + 1.0) * (static_cast<double>(e.z1) - e.z0 + 1.0);
        if (columns > kMaxColumns || !(columns >= 1.0)) {
            e.x0 = 1;
            e.x1 = 0;  // marks it large
            large_.push_back(i);
            continue;
        }
        loX = any ? std::min(loX, e.x0) : e.x0;
        loZ = any ? std::min(loZ, e.z0) : e.z0;
        hiX = any ? std::max(hiX, e.x1) : e.x1;
        hiZ = any ? std::max(hiZ, e.z1) : e.z1;
        any = true;
    }
    const auto listedCount = static_cast<std::int64_t>(entries_.size() - large_.size());
    const std::int64_t area =
        any ? (static_cast<std::int64_t>(hiX) - loX + 1) * (static_cast<std::int64_t>(hiZ) - loZ + 1) : 0;
    std::uint32_t buckets = 64;
    if (any && area <= std::max<std::int64_t>(64, 4 * listedCount)) {
        direct_ = true;
        originX_ = loX;
        originZ_ = loZ;
        lastX_ = hiX;
        lastZ_ = hiZ;
        width_ = static_cast<std::uint32_t>(hiX - loX + 1);
        buckets = static_cast<std::uint32_t>(area);
    } else {
        while (buckets < 2 * entries_.size() && buckets < (1u << 24)) buckets <<= 1;
        mask_ = buckets - 1;
    }
    // The horde's rectangle and its columns grow a little at a time: room ahead, so they do not
    // reallocate at every step that they grow.
    ReserveAhead(cellStart_, buckets + 2);
    cellStart_.assign(buckets + 2, 0);
    std::size_t listed = 0;
    for (const Entry& e : entries_) {
        if (IsLarge(e)) continue;
        std::uint32_t buckets[kMaxColumns];
        const std::size_t count = BucketsOf(e, buckets);
        for (std::size_t k = 0; k < count; ++k) ++cellStart_[buckets[k] + 2];
        listed += count;
    }
    // Counts at [b + 2] become starts at [b + 1]; filling moves them on to [b], so that
    // [b, b + 1) is bucket b's range afterwards.
    for (std::uint32_t b = 2; b < buckets + 2; ++b) cellStart_[b] += cellStart_[b - 1];
    ReserveAhead(items_, listed);
    items_.resize(listed);
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (IsLarge(e)) continue;
        std::uint32_t buckets[kMaxColumns];
        const std::size_t count = BucketsOf(e, buckets);
        for (std::size_t k = 0; k < count; ++k) items_[cellStart_[buckets[k] + 1]++] = i;
    }
}

// The buckets of the entry's columns, each once: two of its columns may hash alike, and a bucket
// that listed it twice would report it twice.
std::size_t CrowdGrid::BucketsOf(const Entry& e, std::uint32_t* buckets) const {
    std::size_t count = 0;
    for (int z = e.z0; z <= e.z1; ++z) {
        for (int x = e.x0; x <= e.x1; ++x) {
            const std::uint32_t b = Bucket(x, z);
            if (direct_ || std::find(buckets, buckets + count, b) == buckets + count) buckets[count++] = b;
        }
    }
    return count;
}

}  // namespace platform
