#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <glm/common.hpp>

#include "platform/navigation/internal/SeparationGrid.h"

// The grid must report exactly the overlapping pairs a comparison of every pair finds, each once,
// whatever the mix of disc sizes: a crowd of one size, a few large ones among many small, sizes
// all over, discs stacked on one spot, and a level so wide the cells grow.

namespace {

using platform::SeparationGrid;

struct Layout {
    const char* name;
    std::uint32_t seed;
    int count;
    float span;        // the discs lie in [-span, span] squared
    float small;       // radius of the common disc
    float large;       // radius of the others
    float largeShare;  // share of the others (0 to 1), or below 0: radii uniform in [small, large]
    bool stacked;      // every fifth disc on the spot of the one before
};

TEST(SeparationGrid, FindsEveryOverlappingPairOnceAsComparingEveryPairDoes) {
    constexpr float kMargin = 0.05f;
    const std::vector<Layout> layouts = {
        {"a crush of one size", 1, 600, 6.0f, 0.25f, 0.25f, 0.0f, false},
        {"a few large among many small", 2, 800, 8.0f, 0.25f, 0.9f, 0.03f, false},
        {"half large", 3, 400, 7.0f, 0.2f, 1.5f, 0.5f, false},
        {"sizes all over", 4, 500, 9.0f, 0.05f, 2.0f, -1.0f, false},
        {"stacked on one spot", 5, 300, 4.0f, 0.3f, 0.6f, 0.1f, true},
        {"one large disc alone", 6, 1, 1.0f, 0.5f, 0.5f, 1.0f, false},
        {"cells grown on a wide level", 7, 700, 3000.0f, 0.25f, 400.0f, 0.02f, false},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        std::mt19937 random(layout.seed);
        std::uniform_real_distribution<float> at(-layout.span, layout.span);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::vector<glm::vec2> points;
        std::vector<float> radii;
        for (int i = 0; i < layout.count; ++i) {
            if (layout.stacked && i % 5 == 4) {
                points.push_back(points.back());
            } else {
                points.push_back({at(random), at(random)});
            }
            const float r = layout.largeShare < 0.0f ? layout.small + (layout.large - layout.small) * unit(random)
                                                     : (unit(random) < layout.largeShare ? layout.large : layout.small);
            radii.push_back(r);
        }
        glm::vec2 lo = points[0], hi = points[0];
        for (const glm::vec2& p : points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        std::set<std::pair<std::uint32_t, std::uint32_t>> expected;
        for (std::uint32_t a = 0; a < points.size(); ++a) {
            for (std::uint32_t b = a + 1; b < points.size(); ++b) {
                const glm::vec2 d = points[a] - points[b];
                const float reach = radii[a] + radii[b] + kMargin;
                if (d.x * d.x + d.y * d.y < reach * reach) expected.insert({a, b});
            }
        }

        SeparationGrid grid;
        grid.Build(points.data(), radii.data(), points.size(), kMargin, lo, hi);
        std::set<std::pair<std::uint32_t, std::uint32_t>> found;
        int repeats = 0;
        grid.ForEachPair([&](std::uint32_t i, std::uint32_t j, const glm::vec2& d, float d2) {
            const std::uint32_t a = grid.OriginalOf(i), b = grid.OriginalOf(j);
            const glm::vec2 apart = points[a] - points[b];
            EXPECT_NEAR(d.x, apart.x, 1e-5f);
            EXPECT_NEAR(d.y, apart.y, 1e-5f);
            EXPECT_NEAR(d2, apart.x * apart.x + apart.y * apart.y, 1e-4f);
            if (!found.insert({std::min(a, b), std::max(a, b)}).second) ++repeats;
        });
        EXPECT_EQ(repeats, 0);
        EXPECT_EQ(found, expected) << "found " << found.size() << " of " << expected.size();
    }
}

}  // namespace
