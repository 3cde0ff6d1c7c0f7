/*
 * Places labels before one fixed camera and checks what the list makes of them: screen pixel,
 * depth, height in pixels, text, colour and bar, ordered from far to near. The camera is simple
 * enough to work the pixels out by hand: a world unit at depth d covers 250 / d pixels. Labels
 * that would not show are left out of the items but stay in the listing while they are turned on.
 * The last test takes a label from JSON content and sets its text by method name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/cameras/Camera.h"
#include "platform/content/ContentLibrary.h"
#include "platform/input/InputFeed.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/MethodArgument.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/rendering/WorldLabel.h"
#include "platform/rendering/WorldLabelList.h"
#include "platform/scenes/Template.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using platform::Camera;
using platform::InputFeed;
using platform::WorldLabel;
using platform::WorldLabelItem;
using platform::WorldLabelList;
using testsupport::TempContent;
using testsupport::TestWorld;

namespace {

// A camera at the origin looking along +Z with a 90° field of view on a 1000 × 500 screen: at
// depth d the screen spans ±d high (250 pixels each way) and ±2d wide.
Camera& StraightCamera(TestWorld& world) {
    InputFeed::SetScreenSize(1000, 500);
    Camera& camera = world.MakeWith<Camera>("Camera");
    camera.fieldOfView = 90.0f;
    camera.farClipPlane = 100.0f;
    return camera;
}

WorldLabel& Label(TestWorld& world, glm::vec3 at, std::string text, float size = 1.0f) {
    WorldLabel& label = world.MakeWith<WorldLabel>("Label");
    label.transform().SetPosition(at);
    // Cleared so that the anchor is the object's own position and the expected pixels follow from
    // at alone.
    label.offset = glm::vec3(0.0f);
    label.size = size;
    label.SetText(text);
    return label;
}

// Looks a label up by its id, as items are ordered by depth and not by creation. Null means the
// label was left out; the pointer reaches into the list's own storage, so it is good only until
// the next Build.
const WorldLabelItem* Find(const WorldLabelList& list, const WorldLabel& label) {
    for (const WorldLabelItem& item : list.items()) {
        if (item.label == label.Id()) return &item;
    }
    return nullptr;
}

}  // namespace

TEST(WorldLabelList, PlacesEachLabelAtItsAnchorsPixelSizedByDistanceFarthestFirst) {
    TestWorld world;
    Camera& camera = StraightCamera(world);
    WorldLabel& near = Label(world, {4, 0, 4}, "5/12");
    near.SetColor({1, 0.5f, 0, 1});
    WorldLabel& far = Label(world, {0, 0, 10}, "far", 2.0f);
    far.SetOffset({0, 1, 0});  // up from its object, whatever the object's turn
    far.transform().SetEulerAngles({0, 90, 0});

    WorldLabelList list;
    list.Build(camera);
    ASSERT_EQ(list.items().size(), 2u);
    const WorldLabelItem& first = list.items()[0];
    const WorldLabelItem& second = list.items()[1];
    EXPECT_EQ(first.label, far.Id());
    EXPECT_NEAR(first.screen.x, 500.0f, 0.01f);
    EXPECT_NEAR(first.screen.y, 275.0f, 0.01f);  // one unit up at depth 10: 25 pixels
    EXPECT_NEAR(first.depth, 10.0f, 1e-4f);
    EXPECT_NEAR(first.pixelSize, 50.0f, 0.01f);
    EXPECT_EQ(first.text, "far");
    // A negative bar means that none is drawn.
    EXPECT_LT(first.bar, 0.0f);

    EXPECT_EQ(second.label, near.Id());
    // At depth 4 a unit is 250 / 4 = 62.5 pixels: 4 units right of the centre give 500 + 250 =
    // 750, and a size of 1 gives the 62.5 below.
    EXPECT_NEAR(second.screen.x, 750.0f, 0.01f);
    EXPECT_NEAR(second.screen.y, 250.0f, 0.01f);
    EXPECT_NEAR(second.pixelSize, 62.5f, 0.01f);
    EXPECT_EQ(second.text, "5/12");
    EXPECT_EQ(second.color, glm::vec4(1, 0.5f, 0, 1));

    // The same place through the renderer's own matrices, and the label follows its object.
    near.transform().SetPosition({0, 0, 5});
    // At depth 5 a unit is 50 pixels, and the label is still nearer than the other at 10, so it
    // stays last.
    list.Build(camera.ViewMatrix(), camera.ProjectionMatrix(), 1000, 500);
    const WorldLabelItem* moved = Find(list, near);
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(moved->screen.x, 500.0f, 0.01f);
    EXPECT_NEAR(moved->pixelSize, 50.0f, 0.01f);
    EXPECT_EQ(list.items().back().label, near.Id());
}

TEST(WorldLabelList, LeavesOutWhatCannotShow) {
    TestWorld world;
    Camera& camera = StraightCamera(world);
    struct Case {
        const char* what;
        glm::vec3 at;
        std::string text;
        float size;
        float bar;
        bool shown;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // At depth 10 a unit is 25 pixels and the screen reaches 20 units to the side and 10 up. x =
    // 22 lies 50 pixels past the right edge, too far for two letters; x = 21 lies 25 past, and the
    // longer text reaches back in. y = 12 lies 50 pixels above the top. A size of 0.02 is 0.5
    // pixels high.
    const std::vector<Case> cases = {
        {"in front", {0, 0, 10}, "ok", 1, -1, true},
        {"behind the camera (its mirror image lands on the screen)", {0, 0, -10}, "ok", 1, -1, false},
        {"past the far plane", {0, 0, 150}, "ok", 1, -1, false},
        {"wholly off the right edge", {22, 0, 10}, "ab", 1, -1, false},
        {"anchor off the right edge, a long text reaching in", {21, 0, 10}, "a long label", 1, -1, true},
        {"wholly above the top edge", {0, 12, 10}, "ok", 1, -1, false},
        {"under a pixel high", {0, 0, 10}, "tiny", 0.02f, -1, false},
        {"no text and no bar", {0, 0, 10}, "", 1, -1, false},
        {"a bar alone", {0, 0, 10}, "", 1, 0.25f, true},
        {"a zero size", {0, 0, 10}, "ok", 0, -1, false},
        {"a size not a number", {0, 0, 10}, "ok", nan, -1, false},
        {"an anchor not a number", {nan, 0, 10}, "ok", 1, -1, false},
    };
    std::vector<WorldLabel*> labels;
    for (const Case& c : cases) {
        WorldLabel& label = Label(world, c.at, c.text, c.size);
        label.SetBar(c.bar);
        labels.push_back(&label);
    }
    WorldLabelList list;
    list.Build(camera);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(Find(list, *labels[i]) != nullptr, cases[i].shown) << cases[i].what;
    }
    // Rows 0, 4 and 8 are the shown ones. A row added or moved in the table must be followed here
    // and in the removals below.
    const WorldLabelItem* bar = Find(list, *labels[8]);
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->bar, 0.25f);

    // Turned off, put away or destroyed, a label leaves the list and the listing.
    const std::size_t listed = WorldLabelList::ListedCount();
    labels[0]->SetEnabled(false);
    labels[8]->gameObject().SetActive(false);
    world.engine().Destroy(labels[4]->gameObject());
    world.Step();
    list.Build(camera);
    EXPECT_TRUE(list.items().empty());
    // The listing counts labels that are turned on, drawn or not, so it falls by the three taken
    // out although the items are already empty.
    EXPECT_EQ(WorldLabelList::ListedCount(), listed - 3);
}

TEST(WorldLabelList, ALabelTheCameraNearlyTouchesIsCappedAndAFullBarStaysFull) {
    TestWorld world;
    Camera& camera = StraightCamera(world);
    WorldLabel& close = Label(world, {0, 0, 0.5f}, "!", 1.0f);
    close.SetBar(3.0f);
    WorldLabelList list;
    list.Build(camera);
    ASSERT_EQ(list.items().size(), 1u);
    // Uncapped, depth 0.5 would give 250 / 0.5 = 500 pixels. The bar of 3 is held to 1.
    EXPECT_FLOAT_EQ(list.items()[0].pixelSize, WorldLabelList::kMaxPixelSize);
    EXPECT_FLOAT_EQ(list.items()[0].bar, 1.0f);
}

TEST(WorldLabelList, ASteadySceneRebuildsInItsOwnStorage) {
    TestWorld world;
    Camera& camera = StraightCamera(world);
    // i % 7 spreads the 40 labels over depths 5 to 11, five or six to a depth. Such ties must come
    // out in the same order from one Build to the next, or labels at equal depth would swap places
    // between frames.
    for (int i = 0; i < 40; ++i) Label(world, {0, 0, 5.0f + static_cast<float>(i % 7)}, "n/12");
    WorldLabelList list;
    list.Build(camera);
    const auto* storage = list.items().data();
    // A copy, since the second Build writes over the items.
    const std::vector<WorldLabelItem> before = list.items();
    list.Build(camera);
    EXPECT_EQ(list.items().data(), storage);
    ASSERT_EQ(list.items().size(), 40u);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(list.items()[i].label, before[i].label) << i;
}

TEST(WorldLabel, ContentAuthorsItsTextColourSizeOffsetAndBarAndSetsItsTextByName) {
    TestWorld world;
    TempContent content;
    content.Write("templates/Station.json", R"({"root": {"components": [{"type": "WorldLabel", "fields": {
        "text": "0/12", "color": [1, 1, 0, 1], "size": 0.8, "offset": [0, 3, 0], "bar": 0.5}}]}})");
    platform::ContentLibrary& library = content.Load();
    library.Verify(content.check());
    ASSERT_TRUE(content.check().problems().empty()) << content.check().problems().front().Text();

    platform::SceneObject& station = *library.FindTemplate("Station")->Instantiate();
    station.transform().SetPosition({1, 0, 2});
    WorldLabel* label = station.GetComponent<WorldLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "0/12");
    EXPECT_EQ(label->color, glm::vec4(1, 1, 0, 1));
    EXPECT_FLOAT_EQ(label->size, 0.8f);
    EXPECT_FLOAT_EQ(label->bar, 0.5f);
    EXPECT_EQ(label->AnchorPosition(), glm::vec3(1, 3, 2));

    const platform::TypeInfo* type = platform::TypeRegistry::Find("WorldLabel");
    ASSERT_NE(type, nullptr);
    // Goes through the type's registry entry, so SetText must stay registered under that name for
    // content to reach it.
    type->Invoke(label, "SetText", platform::MethodArgument::FromString("5/12"));
    EXPECT_EQ(label->text, "5/12");
}
