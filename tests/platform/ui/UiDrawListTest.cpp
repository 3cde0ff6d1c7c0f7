/*
 * Builds the UI draw list from small canvases and checks its order, colours, fill geometry and
 * text sizes. Build walks the canvases of the current world and resolves everything an item needs:
 * pixels, opacity and tint are already worked into the item. Tests therefore change components,
 * call Build again and read the items by index, which relies on the back-to-front order that the
 * first test pins down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputFeed.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiTestTree.h"
#include "platform/ui/UiText.h"
#include "support/TestWorld.h"

using platform::InputFeed;
using platform::SceneObject;
using platform::UiDrawItem;
using platform::UiDrawList;
using platform::UiImage;
using platform::UiText;
using testsupport::TestWorld;

namespace {

// Turns the list into readable names such as "Panel:image". An item carries the id of its element,
// which is resolved through the registry and then used directly, so the elements must still be
// alive when this is called.
std::vector<std::string> Names(const UiDrawList& list) {
    std::vector<std::string> names;
    for (const UiDrawItem& item : list.items()) {
        const auto* object = dynamic_cast<platform::Component*>(platform::ObjectRegistry::Resolve(item.element));
        names.push_back(object->gameObject().GetName() + (item.kind == UiDrawItem::Kind::Text ? ":text" : ":image"));
    }
    return names;
}

}  // namespace

TEST(UiDrawList, ListsShownImagesAndLabelsBackToFrontInHierarchyAndCanvasOrder) {
    TestWorld world;
    InputFeed::SetScreenSize(1000, 1000);
    // The canvas with the higher order is made first, so creation order and drawing order disagree
    // and the test can tell which one Build follows.
    SceneObject& hud = uitest::Canvas(world, "Hud", 5);
    SceneObject& canvas = uitest::Canvas(world, "Canvas", 0);
    SceneObject& panel = uitest::Box(world, canvas, "Panel", {0, 0}, {500, 500});
    panel.AddComponent<UiImage>();
    // With an image and a label on the same object, the image comes first and the text is drawn
    // over it.
    panel.AddComponent<UiText>()->text = "Title";
    SceneObject& child = uitest::Box(world, panel, "Child", {10, 10}, {50, 50});
    child.AddComponent<UiImage>();
    SceneObject& sibling = uitest::Box(world, canvas, "Sibling", {0, 0}, {10, 10});
    sibling.AddComponent<UiText>();
    uitest::Box(world, hud, "Counter", {900, 900}, {1000, 1000}).AddComponent<UiImage>();
    // This element and the two after it each drop out for a different reason: an inactive object,
    // a disabled component and an alpha of 0.
    SceneObject& off = uitest::Box(world, canvas, "Off", {0, 0}, {10, 10});
    off.AddComponent<UiImage>();
    off.SetActive(false);
    uitest::Box(world, canvas, "Disabled", {0, 0}, {10, 10}).AddComponent<UiImage>()->SetEnabled(false);
    uitest::Box(world, canvas, "Transparent", {0, 0}, {10, 10}).AddComponent<UiImage>()->color = {1, 1, 1, 0};

    UiDrawList list;
    list.Build();
    // A subtree is finished before the next sibling starts, so Child comes before Sibling, and the
    // canvas of order 5 comes after the whole canvas of order 0.
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{"Panel:image", "Panel:text", "Child:image", "Sibling:text", "Counter:image"}));
    const UiDrawItem& title = list.items()[1];
    EXPECT_EQ(title.text, "Title");
    EXPECT_FLOAT_EQ(title.rect.max.x, 500.0f);
    EXPECT_FLOAT_EQ(list.items()[2].rect.min.x, 10.0f);

    const std::size_t capacity = list.items().capacity();
    const UiDrawItem* storage = list.items().data();
    list.Build();
    EXPECT_EQ(list.items().data(), storage) << "a rebuild of the same UI reuses the list's storage";
    EXPECT_EQ(list.items().capacity(), capacity);
}

TEST(UiDrawList, GroupOpacitiesMultiplyDownTheTreeIntoTheColoursAlpha) {
    TestWorld world;
    SceneObject& canvas = uitest::Canvas(world);
    SceneObject& outer = uitest::Box(world, canvas, "Outer", {0, 0}, {100, 100});
    uitest::Group(outer, 0.5f, true, true);
    outer.AddComponent<UiImage>()->color = {1.0f, 0.0f, 0.0f, 1.0f};
    SceneObject& inner = uitest::Box(world, outer, "Inner", {0, 0}, {50, 50});
    // Inside this group the factor is 0.5 * 0.5 = 0.25, so the image's alpha of 0.8 becomes 0.2,
    // while an opaque label shows the bare 0.25.
    uitest::Group(inner, 0.5f, true, true);
    UiImage& image = *inner.AddComponent<UiImage>();
    image.color = {0.2f, 0.4f, 0.6f, 0.8f};
    UiText& label = *uitest::Box(world, inner, "Label", {0, 0}, {50, 50}).AddComponent<UiText>();
    label.color = {0, 0, 0, 1};

    UiDrawList list;
    list.Build();
    ASSERT_EQ(list.items().size(), 3u);
    EXPECT_FLOAT_EQ(list.items()[0].color.w, 0.5f);
    EXPECT_FLOAT_EQ(list.items()[1].color.x, 0.2f) << "the colour itself is kept";
    EXPECT_FLOAT_EQ(list.items()[1].color.w, 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(list.items()[2].color.w, 0.25f) << "a child without a group of its own takes its parents'";

    // The setter limits 3 to 1. Writing the field directly, as the next change does, skips that
    // limit, so Build has to cope with the NaN itself.
    outer.GetComponent<platform::UiGroup>()->SetAlpha(3.0f);
    EXPECT_FLOAT_EQ(outer.GetComponent<platform::UiGroup>()->alpha, 1.0f);
    inner.GetComponent<platform::UiGroup>()->alpha = std::nanf("");
    list.Build();
    // The inner image and the label beneath it both vanish; the outer image stays, now at 1 * 1 =
    // 1.
    ASSERT_EQ(list.items().size(), 1u) << "a group of opacity NaN reads as 0 and hides its subtree";
    EXPECT_FLOAT_EQ(list.items()[0].color.w, 1.0f);
}

TEST(UiDrawList, FilledImagesGiveTheFilledPartAndLabelsTheirSizeInPixels) {
    TestWorld world;
    InputFeed::SetScreenSize(540, 960);
    SceneObject& canvasObject = uitest::Canvas(world);
    auto& canvas = *canvasObject.GetComponent<platform::UiCanvas>();
    canvas.scaleMode = platform::UiCanvas::ScaleMode::ScaleWithScreenSize;  // 0.5 of the 1080 x 1920 reference

    // Holds one fill setting and what it should produce. The rectangle is in pixels, uv holds the
    // lower corner in x and y and the upper one in z and w, and angles are in degrees with
    // clockwise sweeps negative. A quarter of the 200 pixel width is 50 pixels: 50 to 100 from
    // origin 0, or 200 to 250 from origin 1, with uv cut to match. A radial fill keeps the full
    // rectangle and gives its part as a sweep: 0.5 * 360 clockwise is -180.
    struct FillCase {
        UiImage::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        glm::vec2 fillMin, fillMax;
        glm::vec4 uv;
        float radialStart, radialSweep;
    };
    // A 400 x 200 image at canvas (100, 100): pixels (50, 50) to (250, 150).
    const std::vector<FillCase> cases = {
        {UiImage::FillMethod::Horizontal, 0, true, 0.25f, {50, 50}, {100, 150}, {0, 0, 0.25f, 1}, 0, 0},
        {UiImage::FillMethod::Horizontal, 1, true, 0.25f, {200, 50}, {250, 150}, {0.75f, 0, 1, 1}, 0, 0},
        {UiImage::FillMethod::Vertical, 0, true, 0.5f, {50, 50}, {250, 100}, {0, 0, 1, 0.5f}, 0, 0},
        {UiImage::FillMethod::Vertical, 1, true, 0.5f, {50, 100}, {250, 150}, {0, 0.5f, 1, 1}, 0, 0},
        {UiImage::FillMethod::Radial360, 2, true, 0.5f, {50, 50}, {250, 150}, {0, 0, 1, 1}, 90, -180},
        {UiImage::FillMethod::Radial360, 0, false, 0.25f, {50, 50}, {250, 150}, {0, 0, 1, 1}, 270, 90},
        {UiImage::FillMethod::Horizontal, 0, true, 7.0f, {50, 50}, {250, 150}, {0, 0, 1, 1}, 0, 0},
    };
    // A single image serves all cases: every field that a case depends on is set again before each
    // Build, so nothing carries over from the case before.
    UiImage& image = *uitest::Element(world, canvasObject, "Bar", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200})
                          .gameObject()
                          .AddComponent<UiImage>();
    image.type = UiImage::Type::Filled;
    UiDrawList list;
    for (const FillCase& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        // The last case passes 7, which must act as 1 and give the whole rectangle.
        image.fillAmount = c.amount;
        list.Build();
        ASSERT_EQ(list.items().size(), 1u);
        const UiDrawItem& item = list.items()[0];
        // The failure message names the case, since the loop reports the same line for each of
        // them.
        const std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                                 std::to_string(c.origin) + " amount " + std::to_string(c.amount);
        EXPECT_NEAR(item.fillRect.min.x, c.fillMin.x, 1e-3) << what;
        EXPECT_NEAR(item.fillRect.min.y, c.fillMin.y, 1e-3) << what;
        EXPECT_NEAR(item.fillRect.max.x, c.fillMax.x, 1e-3) << what;
        EXPECT_NEAR(item.fillRect.max.y, c.fillMax.y, 1e-3) << what;
        EXPECT_NEAR(item.uv.x, c.uv.x, 1e-5) << what;
        EXPECT_NEAR(item.uv.y, c.uv.y, 1e-5) << what;
        EXPECT_NEAR(item.uv.z, c.uv.z, 1e-5) << what;
        EXPECT_NEAR(item.uv.w, c.uv.w, 1e-5) << what;
        EXPECT_FLOAT_EQ(item.radialStartDegrees, c.radialStart) << what;
        EXPECT_FLOAT_EQ(item.radialSweepDegrees, c.radialSweep) << what;
    }
    // If the amount of 0.1 still applied, the right edge would be 50 + 200 * 0.1 = 70 instead of
    // 250.
    image.type = UiImage::Type::Simple;
    image.fillAmount = 0.1f;
    list.Build();
    EXPECT_FLOAT_EQ(list.items()[0].fillRect.max.x, 250.0f) << "a simple image ignores its fill amount";

    // The label shares the image's object, so it becomes the second item.
    UiText& label = *image.gameObject().AddComponent<UiText>();
    label.fontSize = 40.0f;
    label.alignment = UiText::Alignment::MiddleCenter;
    list.Build();
    ASSERT_EQ(list.items().size(), 2u);
    EXPECT_FLOAT_EQ(list.items()[1].fontSize, 20.0f) << "40 canvas units at scale 0.5";
    EXPECT_EQ(list.items()[1].alignment, UiText::Alignment::MiddleCenter);
}

TEST(UiDrawList, ANonInteractableButtonShowsItsOwnGraphicsTinted) {
    TestWorld world;
    SceneObject& canvas = uitest::Canvas(world);
    platform::UiButton& button = uitest::Button(world, canvas, "Buy", {0, 0}, {100, 100});
    button.gameObject().GetComponent<UiImage>()->color = {1.0f, 0.5f, 1.0f, 1.0f};
    // The caption sits on a child object, which the expectation at the end depends on: the tint
    // covers graphics on the button's own object.
    UiText& caption = *uitest::Box(world, button.gameObject(), "Caption", {0, 0}, {100, 100}).AddComponent<UiText>();
    caption.color = {1, 1, 1, 1};

    UiDrawList list;
    list.Build();
    EXPECT_FLOAT_EQ(list.items()[0].color.y, 0.5f);
    EXPECT_FLOAT_EQ(list.items()[0].color.w, 1.0f);
    button.interactable = false;
    list.Build();
    // The tint multiplies the image's own colour: 1 * 0.78 = 0.78 for red, 0.5 * 0.78 = 0.39 for
    // green, and alpha is halved. Starting from a green of 0.5 tells multiplying apart from
    // replacing.
    EXPECT_FLOAT_EQ(list.items()[0].color.x, 0.78f);
    EXPECT_FLOAT_EQ(list.items()[0].color.y, 0.39f);
    EXPECT_FLOAT_EQ(list.items()[0].color.w, 0.5f);
    EXPECT_FLOAT_EQ(list.items()[1].color.w, 1.0f) << "a caption on an object of its own is not tinted";
}
