/*
 * Checks how anchors, pivots, offsets and scales turn into screen pixels, and how elements behave
 * when they are resized or moved to another parent. Rectangles are worked out from the current
 * screen size when asked for, so a test can change the screen and read the same elements again
 * without running a frame. Positions grow to the right and upwards from the bottom-left corner.
 * The later tests cover changes made through the setters, including a move whose own callback
 * destroys the element.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputFeed.h"
#include "platform/loop/Engine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTestTree.h"
#include "support/TestWorld.h"

using platform::InputFeed;
using platform::ScreenRect;
using platform::UiCanvas;
using platform::UiRect;
using testsupport::TestWorld;

namespace {

// Compares within a thousandth of a pixel, since scaled layouts do not come out as exact floats,
// and adds the given label to each failure.
void ExpectRect(const ScreenRect& actual, glm::vec2 min, glm::vec2 max, const std::string& what) {
    EXPECT_NEAR(actual.min.x, min.x, 1e-3) << what;
    EXPECT_NEAR(actual.min.y, min.y, 1e-3) << what;
    EXPECT_NEAR(actual.max.x, max.x, 1e-3) << what;
    EXPECT_NEAR(actual.max.y, max.y, 1e-3) << what;
}

// One element with its expected rectangles. Position and size are given in the parent's units,
// while the expected corners are final screen pixels.
struct LayoutCase {
    const char* name;
    int parent;  // index of an earlier case, or -1 for the canvas
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    glm::vec2 scale;
    // Expected pixels on a 1080 x 1920 screen, then on a 720 x 1280 one.
    glm::vec2 minA, maxA, minB, maxB;
};

}  // namespace

TEST(UiLayout, AnchorsPivotsAndPositionsResolveToPixelsOnTwoScreenSizes) {
    // An element's size is the span between its anchors plus sizeDelta, and position moves its
    // pivot away from the anchor point. The top bar shows both: its anchors span the full width of
    // 1080, its pivot is the top edge at 1920 - 5 = 1915, and its height of 100 puts the bottom at
    // 1815. The stretched case takes 20 off 1080, leaving 1060 centred, so 10 to 1070.
    const std::vector<LayoutCase> cases = {
        {"centred",
         -1,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {1, 1},
         {440, 910},
         {640, 1010},
         {260, 590},
         {460, 690}},
        {"bottom-left corner",
         -1,
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {1, 1},
         {10, 20},
         {110, 70},
         {10, 20},
         {110, 70}},
        {"top-right corner",
         -1,
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {1, 1},
         {970, 1860},
         {1070, 1910},
         {610, 1220},
         {710, 1270}},
        {"stretched with margins",
         -1,
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {1, 1},
         {10, 20},
         {1070, 1900},
         {10, 20},
         {710, 1260}},
        {"top bar",
         -1,
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -5},
         {0, 100},
         {1, 1},
         {0, 1815},
         {1080, 1915},
         {0, 1175},
         {720, 1275}},
        {"child at its parent's bottom-right",
         3,
         {1, 0},
         {1, 0},
         {1, 0},
         {0, 0},
         {30, 30},
         {1, 1},
         {1040, 20},
         {1070, 50},
         {680, 20},
         {710, 50}},
        {"scaled about a corner pivot",
         -1,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {100, 100},
         {2, 0.5f},
         {540, 960},
         {740, 1010},
         {360, 640},
         {560, 690}},
        {"child of a scaled parent",
         6,
         {1, 1},
         {1, 1},
         {0, 0},
         {10, 0},
         {10, 10},
         {1, 1},
         {760, 1010},
         {780, 1015},
         {580, 690},
         {600, 695}},
    };

    TestWorld world;
    platform::SceneObject& canvas = uitest::Canvas(world);
    std::vector<UiRect*> rects;
    for (const LayoutCase& c : cases) {
        // The list of rectangles grows with the loop, so a parent index is valid if it points to a
        // case already built.
        platform::SceneObject& parent = c.parent < 0 ? canvas : rects[static_cast<std::size_t>(c.parent)]->gameObject();
        UiRect& rect =
            uitest::Element(world, parent, c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
        // Scale works about the pivot and carries over to children. The scaled case starts at
        // (540, 960) and grows to 200 x 50, ending at (740, 1010). Its child is offset by 10 * 2 =
        // 20 pixels to start at 760, and its 10 x 10 size becomes 20 x 5.
        rect.transform().SetLocalScale({c.scale.x, c.scale.y, 1.0f});
        rects.push_back(&rect);
    }

    InputFeed::SetScreenSize(1080, 1920);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ExpectRect(rects[i]->screenRect(), cases[i].minA, cases[i].maxA, std::string(cases[i].name) + " at 1080x1920");
    }
    // The elements stay as they were built and just the screen changes. The centred case moves to
    // 360 - 100 = 260, while its size of 200 x 100 stays, because this canvas does not scale with
    // the screen.
    InputFeed::SetScreenSize(720, 1280);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ExpectRect(rects[i]->screenRect(), cases[i].minB, cases[i].maxB, std::string(cases[i].name) + " at 720x1280");
    }
}

TEST(UiLayout, ACanvasScalingWithTheScreenKeepsTheReferenceLayoutsProportions) {
    TestWorld world;
    platform::SceneObject& canvasObject = uitest::Canvas(world);
    UiCanvas& canvas = *canvasObject.GetComponent<UiCanvas>();
    canvas.scaleMode = UiCanvas::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1080, 1920};
    // A weight of 0.5 lets width and height count equally, which matters once the screen's shape
    // differs from the reference.
    canvas.matchWidthOrHeight = 0.5f;
    UiRect& centred =
        uitest::Element(world, canvasObject, "Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    UiRect& corner = uitest::Element(world, canvasObject, "Corner", {0, 0}, {0, 0}, {0, 0}, {30, 60}, {90, 30});

    InputFeed::SetScreenSize(1080, 1920);
    EXPECT_FLOAT_EQ(canvas.currentScaleFactor(), 1.0f);
    ExpectRect(centred.screenRect(), {440, 910}, {640, 1010}, "reference size");

    InputFeed::SetScreenSize(540, 960);
    EXPECT_FLOAT_EQ(canvas.currentScaleFactor(), 0.5f);
    ExpectRect(centred.screenRect(), {220, 455}, {320, 505}, "half size");
    // Offset and size both shrink by half: the left edge is 30 * 0.5 = 15, and 90 * 0.5 = 45 more
    // pixels reach 60.
    ExpectRect(corner.screenRect(), {15, 30}, {60, 45}, "half size corner");
    EXPECT_FLOAT_EQ(centred.width(), 200.0f) << "sizes stay in canvas units";

    // Landscape: 2^((log2(1280/1080) + log2(720/1920)) / 2) = sqrt(0.444...) = 2/3.
    InputFeed::SetScreenSize(1280, 720);
    EXPECT_NEAR(canvas.currentScaleFactor(), 2.0f / 3.0f, 1e-5);
    // At two thirds, the offset (30, 60) becomes (20, 40) and the size (90, 30) becomes (60, 20).
    ExpectRect(corner.screenRect(), {20, 40}, {80, 60}, "landscape corner");
    // The centre follows the actual screen at (640, 360), and half the width is 100 * 2 / 3
    // pixels.
    ExpectRect(centred.screenRect(), {640 - 200.0f / 3, 360 - 100.0f / 3}, {640 + 200.0f / 3, 360 + 100.0f / 3},
               "landscape centre");

    // A width of zero would otherwise end up as a divisor in the scale.
    canvas.referenceResolution = {0, 1920};
    EXPECT_FLOAT_EQ(canvas.currentScaleFactor(), 1.0f) << "a broken reference size reads as scale 1";
}

TEST(UiLayout, WidthAndHeightSetOneAxisAndKeepTheOtherWithPointOrStretchedAnchors) {
    TestWorld world;
    InputFeed::SetScreenSize(1000, 2000);
    platform::SceneObject& canvas = uitest::Canvas(world);
    UiRect& point =
        uitest::Element(world, canvas, "Point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
    UiRect& stretched =
        uitest::Element(world, canvas, "Stretched", {0.25f, 0}, {0.75f, 1}, {0.5f, 0.5f}, {0, 0}, {0, -100});

    EXPECT_FLOAT_EQ(point.width(), 400.0f);
    point.SetWidth(0.0f);
    EXPECT_FLOAT_EQ(point.width(), 0.0f);
    EXPECT_FLOAT_EQ(point.height(), 300.0f) << "the height stays as it was";
    // The point asked about is the element's exact centre, so even the line it has shrunk to does
    // not count as inside.
    EXPECT_FALSE(point.screenRect().Contains({500, 1000})) << "a rectangle with no width contains nothing";
    point.SetWidth(250.0f);
    // The width changes evenly about the centred pivot: 500 - 125 = 375 and 500 + 125 = 625. The
    // height of 300 still spans 850 to 1150.
    ExpectRect(point.screenRect(), {375, 850}, {625, 1150}, "point anchors");
    point.SetWidth(std::nanf(""));
    EXPECT_FLOAT_EQ(point.width(), 250.0f) << "a width that is not a number is ignored";

    // The anchors cover half of 1000, so a sizeDelta of 0 gives 500; the height is the full 2000
    // less 100.
    EXPECT_FLOAT_EQ(stretched.width(), 500.0f);
    EXPECT_FLOAT_EQ(stretched.height(), 1900.0f);
    // To reach 100 with a span of 500, sizeDelta.x has to become -400. What is stored is that
    // difference and not the width itself.
    stretched.SetWidth(100.0f);
    EXPECT_FLOAT_EQ(stretched.width(), 100.0f);
    EXPECT_FLOAT_EQ(stretched.height(), 1900.0f);
    ExpectRect(stretched.screenRect(), {450, 50}, {550, 1950}, "stretched anchors");
    InputFeed::SetScreenSize(2000, 2000);
    // On the wider screen the span is 1000, and the stored -400 leaves 600.
    EXPECT_FLOAT_EQ(stretched.width(), 600.0f) << "the anchors' span still follows the screen";
}

TEST(UiLayout, AnElementPlacedAtAPixelKeepsItWhenMovedUnderAnotherParent) {
    TestWorld world;
    InputFeed::SetScreenSize(1080, 1920);
    platform::SceneObject& canvas = uitest::Canvas(world);
    UiRect& counter = uitest::Element(world, canvas, "Counter", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 80});
    // The scale of 2 makes units inside the counter differ from canvas units, so keeping a pixel
    // position through the move needs a real conversion.
    counter.transform().SetLocalScale({2, 2, 1});
    UiRect& icon = uitest::Element(world, canvas, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});

    icon.SetScreenPosition({123, 456});
    EXPECT_NEAR(icon.screenPivot().x, 123.0f, 1e-3);
    EXPECT_NEAR(icon.screenPivot().y, 456.0f, 1e-3);

    // Passing true makes the move recompute the anchored position. The counter covers (660, 1740)
    // to (1060, 1900), so its centre is (860, 1820), and the icon's x becomes (123 - 860) / 2 =
    // -368.5 in the counter's units.
    icon.SetParent(&counter.transform(), true);
    EXPECT_EQ(icon.transform().parent(), &counter.transform());
    EXPECT_NEAR(icon.screenPivot().x, 123.0f, 1e-3) << "the screen position survives the new parent";
    EXPECT_NEAR(icon.screenPivot().y, 456.0f, 1e-3);

    // Anchored at the counter's centre: position zero is the counter's centre, drawn at its scale.
    icon.anchoredPosition = {0, 0};
    const ScreenRect counterRect = counter.screenRect();
    EXPECT_NEAR(icon.screenPivot().x, counterRect.center().x, 1e-3);
    EXPECT_NEAR(icon.screenPivot().y, counterRect.center().y, 1e-3);
    // The icon's 40 units are drawn at the counter's scale of 2.
    EXPECT_NEAR(icon.screenRect().width(), 80.0f, 1e-3);

    icon.SetParent(&canvas.transform(), false);
    EXPECT_FLOAT_EQ(icon.anchoredPosition.x, 0.0f) << "without keeping, the anchored position stays";
    // The same zero offset is now measured from the canvas's centre, half of 1080.
    EXPECT_NEAR(icon.screenPivot().x, 540.0f, 1e-3);
}

TEST(UiLayout, AnElementOutsideAnyCanvasLaysOutAgainstTheWholeScreen) {
    TestWorld world;
    InputFeed::SetScreenSize(800, 600);
    platform::SceneObject& holder = world.Make("Holder");
    // The holder is a plain object without a canvas or rectangle, so the anchor (1, 0) falls on
    // the screen's bottom-right corner: 800 - 100 = 700.
    UiRect& rect = uitest::Element(world, holder, "Loose", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 50});
    ExpectRect(rect.screenRect(), {700, 0}, {800, 50}, "loose element");
}

namespace {

// Takes its object down as soon as it is disabled.
struct GoneWhenHidden : platform::Behaviour {
    // Runs in the middle of the call that disabled the object, so that call carries on after this
    // component and its object are gone.
    void OnDisable() override { platform::Engine::Require().DestroyImmediate(gameObject()); }
};

}  // namespace

TEST(UiLayout, MovingAnElementUnderAHiddenParentSurvivesTheMovesOwnCallbacks) {
    TestWorld world;
    platform::SceneObject& canvas = uitest::Canvas(world);
    UiRect& hidden = uitest::Element(world, canvas, "Hidden", {0, 0}, {0, 0}, {0, 0}, {300, 300}, {10, 10});
    hidden.gameObject().SetActive(false);
    UiRect& icon = uitest::Element(world, canvas, "Icon", {0, 0}, {0, 0}, {0, 0}, {50, 60}, {10, 10});
    icon.gameObject().AddComponent<GoneWhenHidden>();
    // The move below leaves the icon reference dangling, so its fate can be checked through a
    // handle alone.
    const platform::Handle<UiRect> handle(icon);

    // Entering an inactive parent disables the icon, and that triggers the callback. Passing true
    // also asks for the pixel position to be kept, so whatever the move still does afterwards must
    // notice that the element no longer exists.
    icon.SetParent(&hidden.transform(), true);
    EXPECT_FALSE(handle) << "its disabled callback destroyed it during the move";
    world.Step();

    UiRect& child = uitest::Element(world, canvas, "Child", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    // Despite the variable's name, this element lies beneath child, so moving child under it would
    // make child its own ancestor.
    UiRect& parent = uitest::Element(world, child.gameObject(), "Grandchild", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {1, 1});
    child.SetParent(&parent.transform(), true);
    EXPECT_EQ(child.transform().parent(), &canvas.transform()) << "a move that would make a cycle is refused";
    EXPECT_FLOAT_EQ(child.anchoredPosition.x, 0.0f) << "and leaves the element where it was";
}
