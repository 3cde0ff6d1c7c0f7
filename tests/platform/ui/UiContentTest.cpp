/*
 * Checks that UI described in JSON becomes a working panel, and that bad JSON is reported instead
 * of slipping through. Each test writes a template through TempContent, loads it and has the
 * library verify it into the content check. The first then instantiates the template and follows
 * it through layout, the draw list and pointer input to the listeners wired up in the JSON. The
 * second stops at the check and reads the reported problems.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputFeed.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiButtons.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTestTree.h"
#include "platform/ui/UiText.h"
#include "support/ContentTestTypes.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using platform::InputFeed;
using platform::SceneObject;
using testsupport::TempContent;
using testsupport::TestWorld;

TEST(UiContent, AnAuthoredPanelLoadsLaysOutAndItsButtonRunsItsAuthoredClick) {
    TestWorld world;
    // Both axes give the same ratio to the reference resolution, 540/1080 = 960/1920 = 0.5, so the
    // expected scale is 0.5 however matchWidthOrHeight weighs them. The screen size has to be in
    // place before the rectangles are read.
    InputFeed::SetScreenSize(540, 960);
    TempContent content;
    content.Write("templates/ui/WinPanel.json", R"({"root": {"id": "canvas", "components": [
        {"type": "UiCanvas", "fields": {"scaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
                                        "matchWidthOrHeight": 0.5, "sortOrder": 2}},
        {"type": "UiGroup", "fields": {"alpha": 0.5, "interactable": true, "blocksPointer": true}}],
      "children": [
        {"id": "title", "components": [
          {"type": "UiRect", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                        "anchoredPosition": [0, -100], "sizeDelta": [0, 200]}},
          {"type": "UiText", "fields": {"text": "Level Complete", "fontSize": 80, "color": [1, 1, 1, 1],
                                        "alignment": "MiddleCenter"}}]},
        {"id": "NextLevel", "components": [
          {"type": "UiRect", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                        "anchoredPosition": [0, 200], "sizeDelta": [600, 160]}},
          {"type": "UiImage", "fields": {"color": [0.2, 0.8, 0.2, 1], "type": "Filled", "fillMethod": "Radial360",
                                         "fillOrigin": 2, "fillAmount": 0.5, "raycastTarget": true}},
          {"type": "UiButton", "fields": {"interactable": true, "onClick": [
            {"target": {"ref": "listener", "component": "TestProbe"}, "method": "Ping"},
            {"target": {"ref": "title", "component": "UiText"}, "method": "SetText", "argument": "Loading"}]}}]},
        {"id": "listener", "components": [{"type": "TestProbe", "fields": {"label": "win"}}]}]}})");
    platform::ContentLibrary& library = content.Load();
    library.Verify(content.check());
    // Fatal on purpose: the next line dereferences the found template, which is only sensible once
    // the content has passed.
    ASSERT_TRUE(content.check().ok());
    SceneObject& panel = *library.FindTemplate("ui/WinPanel")->Instantiate();

    // Children keep the order of the JSON array: title is 0, NextLevel 1 and listener 2.
    // Reordering the template means changing these indices.
    SceneObject& title = *panel.children()[0];
    SceneObject& next = *panel.children()[1];
    EXPECT_EQ(panel.GetComponent<platform::UiCanvas>()->sortOrder, 2);
    EXPECT_FLOAT_EQ(panel.GetComponent<platform::UiCanvas>()->currentScaleFactor(), 0.5f);
    const platform::ScreenRect titleRect = title.GetComponent<platform::UiRect>()->screenRect();
    // The title hangs from the top edge: 1920 - 100 = 1820 units, times 0.5 is 910 pixels. Its
    // height of 200 units puts the bottom at 1620 units, or 810 pixels.
    EXPECT_FLOAT_EQ(titleRect.max.y, 910.0f);
    EXPECT_FLOAT_EQ(titleRect.min.y, 810.0f);
    const platform::ScreenRect nextRect = next.GetComponent<platform::UiRect>()->screenRect();
    // Centred on 540 units with a width of 600, the button spans 240 to 840 units, which is 120 to
    // 420 pixels. Its bottom sits 200 units up, so at 100 pixels.
    EXPECT_FLOAT_EQ(nextRect.min.x, 120.0f);
    EXPECT_FLOAT_EQ(nextRect.max.x, 420.0f);
    EXPECT_FLOAT_EQ(nextRect.min.y, 100.0f);
    EXPECT_EQ(next.GetComponent<platform::UiImage>()->fillMethod, platform::UiImage::FillMethod::Radial360);

    platform::UiDrawList list;
    list.Build();
    // Only the title's text and the button's image draw something; the listener has no visual
    // component. Fatal because the items are indexed below.
    ASSERT_EQ(list.items().size(), 2u);
    EXPECT_EQ(list.items()[0].text, "Level Complete");
    // The draw list carries final values: font size 80 times the canvas scale 0.5 is 40, and the
    // image's alpha 1 times the root group's 0.5 is 0.5. A fill amount of 0.5 sweeps half of 360
    // degrees.
    EXPECT_FLOAT_EQ(list.items()[0].fontSize, 40.0f);
    EXPECT_FLOAT_EQ(list.items()[1].color.w, 0.5f);
    EXPECT_FLOAT_EQ(list.items()[1].radialSweepDegrees, -180.0f);

    world.Step();
    // The probes share one journal, so whatever the first step put there is dropped and the
    // comparison below sees just the tap.
    contenttest::Probe::Journal().clear();
    uitest::Tap(world, nextRect.center());
    EXPECT_EQ(contenttest::Probe::Journal(), std::vector<std::string>{"win.Ping"});
    // Shows that the second onClick entry ran as well, with its authored argument handed to
    // SetText.
    EXPECT_EQ(title.GetComponent<platform::UiText>()->text, "Loading");
    // Pressing by name runs the same onClick list without a pointer, so the probe adds a second
    // entry to the one from the tap.
    EXPECT_TRUE(platform::UiButtons::PressByName("NextLevel"));
    EXPECT_EQ(contenttest::Probe::Journal().size(), 2u);
}

TEST(UiContent, UnknownUiFieldsAndValuesAreContentErrorsNamingTheFile) {
    TestWorld world;
    TempContent content;
    // Two separate mistakes: a fill method that is no known value, and three numbers for an anchor
    // that takes two.
    content.Write("templates/ui/Broken.json", R"({"root": {"components": [
        {"type": "UiImage", "fields": {"fillMethod": "Spiral"}},
        {"type": "UiRect", "fields": {"anchorMin": [0, 0, 0]}}]}})");
    content.Load().Verify(content.check());
    ASSERT_FALSE(content.check().ok());
    // Joining the problem texts keeps the checks free of their order and number, and lets a
    // failure print everything that was reported.
    std::string all;
    for (const auto& problem : content.check().problems()) all += problem.Text() + "\n";
    EXPECT_NE(all.find("ui/Broken.json"), std::string::npos) << all;
    EXPECT_NE(all.find("Spiral"), std::string::npos) << all;
    EXPECT_NE(all.find("anchorMin"), std::string::npos) << all;
}
