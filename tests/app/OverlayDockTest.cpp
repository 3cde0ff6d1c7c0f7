#include <gtest/gtest.h>

#include <vector>

#include "app/OverlayDock.h"

using app::OverlayDock;
using platform::ScreenRect;

// The developer window takes the first corner or edge middle that covers no button, at any shape.
TEST(OverlayDock, TakesTheFirstPlaceThatCoversNoButton) {
    const glm::vec2 size{360.0f, 300.0f};
    struct Case {
        glm::vec2 screen;
        std::vector<ScreenRect> buttons;
        glm::vec2 expectedMin;
    };
    const Case cases[] = {
        // Nothing to avoid: the top-left corner.
        {{1280, 720}, {}, {10, 410}},
        // Restart in the top-left: the top-right corner.
        {{1280, 720}, {{{16, 640}, {136, 704}}}, {910, 410}},
        // Buttons in both top corners and the bottom-right: the bottom-left.
        {{1280, 720}, {{{16, 640}, {136, 704}}, {{1100, 640}, {1264, 704}}, {{1000, 40}, {1240, 130}}}, {10, 10}},
        // Portrait, the top bar across the whole width and a turret button bottom-right: bottom-left.
        {{720, 1280}, {{{16, 1200}, {704, 1264}}, {{460, 40}, {680, 130}}}, {10, 10}},
    };
    for (const Case& c : cases) {
        const ScreenRect placed = OverlayDock::Place(c.screen, size, c.buttons);
        EXPECT_EQ(placed.min, c.expectedMin) << c.screen.x << "x" << c.screen.y << ", " << c.buttons.size();
        EXPECT_EQ(placed.size(), size);
        for (const ScreenRect& b : c.buttons) EXPECT_EQ(OverlayDock::Overlap(placed, b), 0.0f);
    }
}

TEST(OverlayDock, WhenEveryPlaceCoversSomethingItCoversTheLeastAndFitsTheScreen) {
    // A button in the middle of each edge and corner region but one small one bottom-right.
    const std::vector<ScreenRect> buttons{{{0, 0}, {1280, 720}}};
    const ScreenRect placed = OverlayDock::Place({1280, 720}, {360, 300}, buttons);
    EXPECT_GE(placed.min.x, 0.0f);
    EXPECT_LE(placed.max.y, 720.0f);
    const ScreenRect tiny = OverlayDock::Place({200, 150}, {360, 300}, {});
    EXPECT_LE(tiny.width(), 180.0f) << "shrunk to the screen less its margins";
    EXPECT_LE(tiny.max.y, 150.0f);
    std::vector<ScreenRect> mostly{{{10, 410}, {370, 710}},  {{910, 410}, {1270, 710}}, {{10, 10}, {370, 310}},
                                   {{910, 10}, {1270, 310}}, {{10, 210}, {370, 510}},   {{910, 210}, {1270, 510}},
                                   {{460, 410}, {820, 710}}, {{460, 10}, {470, 20}}};
    const ScreenRect least = OverlayDock::Place({1280, 720}, {360, 300}, mostly);
    EXPECT_EQ(least.min, glm::vec2(460, 10)) << "the bottom middle covers only the small button";
}
