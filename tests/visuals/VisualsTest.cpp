/*
 * Checks colour cycling, the dynamic render scale, paint drops and simple rotation against a
 * virtual clock of 60 frames per second. Components are made in a TestWorld, their public fields
 * are set, and frames are run with Step or Advance, so elapsed time is predictable and expected
 * values can be worked out by hand. Results are read from the components themselves or from the
 * material, pipeline settings and overlay labels they write to.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/boot/MainManager.h"
#include "platform/cameras/RenderPipelineSettings.h"
#include "platform/content/Material.h"
#include "platform/input/InputFeed.h"
#include "platform/ui/DebugLabels.h"
#include "services/SettingsManager.h"
#include "support/TestWorld.h"
#include "visuals/ColorController.h"
#include "visuals/ColorPalette.h"
#include "visuals/DynamicResolution.h"
#include "visuals/PaintController.h"
#include "visuals/SimpleRotator.h"

namespace {

// Puts the shade in a different channel for each of the three colours, so a mix-up of block, top
// and bottom would show.
ColorBP Entry(float shade) {
    ColorBP c;
    c.blockColor = {shade, 0.0f, 0.0f, 1.0f};
    c.TopColor = {0.0f, shade, 0.0f, 1.0f};
    c.BottomColor = {0.0f, 0.0f, shade, 1.0f};
    return c;
}

}  // namespace

TEST(ColorController, TheBackgroundMovesToTheNextPairEveryFiveSeconds) {
    testsupport::TestWorld world;
    ColorPalette palette;
    for (int i = 0; i < 4; ++i) palette.colors.push_back(Entry(0.2f * (i + 1)));
    platform::Material background;
    platform::SceneObject& object = world.Make("Colours");
    // Kept inactive while the palette and material are assigned, because the controller takes its
    // colours when it becomes active.
    object.SetActive(false);
    auto& controller = *object.AddComponent<ColorController>();
    controller.colorPalette = &palette;
    controller.backgroundMat = &background;
    controller.bgTransitionSpeed = 0.0f;  // never arrives: only the 5-second cycle moves it on
    object.SetActive(true);
    ASSERT_EQ(controller.colors.size(), 4u);
    // Later checks are relative to this index, so the test does not depend on where the cycle
    // begins.
    const int start = controller.bgIndexFrom;
    world.Advance(4.9);
    EXPECT_EQ(controller.bgIndexFrom, start);
    // The total is now 5.1 s, just past the first change; 5 s more gives 10.1 s, just past the
    // second.
    world.Advance(0.2);
    EXPECT_EQ(controller.bgIndexFrom, (start + 1) % 4);
    world.Advance(5.0);
    EXPECT_EQ(controller.bgIndexFrom, (start + 2) % 4);
    EXPECT_EQ(controller.bgIndexTo, (start + 3) % 4);
    EXPECT_EQ(background.GetColor("_TopColor"), controller.bgTopColor) << "the material shows the background";

    // The block colour advances delta per read and moves to the next pair past 1.
    controller.delta = 0.5f;
    controller.time = 0.0f;
    const int block = controller.blockIndexFrom;
    controller.BlockColor();  // 0.5
    // 0.5 + 0.5 is exactly 1 in floating point, so this read tests the limit itself: reaching 1
    // does not move on, passing it does.
    controller.BlockColor();  // 1.0
    EXPECT_EQ(controller.blockIndexFrom, block);
    controller.BlockColor();  // past 1: next pair, from its start
    EXPECT_EQ(controller.blockIndexFrom, (block + 1) % 4);
    EXPECT_FLOAT_EQ(controller.time, 0.0f);
}

TEST(ColorController, ShortPalettesShuffleSafely) {
    testsupport::TestWorld world;
    auto& controller = world.MakeWith<ColorController>("Colours");  // an empty palette does nothing
    world.Step(10);
    // White is the answer when there is no colour to return.
    EXPECT_EQ(controller.BlockColor(), glm::vec4(1.0f));

    controller.colors = {Entry(0.3f)};
    controller.Shuffle();
    EXPECT_EQ(controller.colors[0].blockColor.x, 0.3f) << "one entry stays";
    controller.colors = {Entry(0.3f), Entry(0.6f)};
    controller.Shuffle();
    EXPECT_EQ(controller.colors[0].blockColor.x, 0.6f) << "two entries always swap (never with itself)";
    controller.Reset();
    // From the pair 0, 1 the indices wrap at the palette size, giving 1, 0 and then 0, 1 again.
    controller.nextColor();
    EXPECT_EQ(controller.bgIndexFrom, 1) << "two entries alternate";
    EXPECT_EQ(controller.bgIndexTo, 0);
    controller.nextColor();
    EXPECT_EQ(controller.bgIndexFrom, 0);
    EXPECT_EQ(controller.bgIndexTo, 1);
}

TEST(DynamicResolution, StaysWithinHalfAFrameOfTheTargetStepsOutsideAndKeepsTheMinimum) {
    testsupport::TestWorld world;  // 60 frames per second on the virtual clock
    platform::RenderPipelineSettings pipeline;
    auto& dynamic = world.MakeWith<DynamicResolution>("Resolution");
    dynamic.urpAsset = &pipeline;
    dynamic.minResolution = 0.5f;
    dynamic.maxResolution = 1.0f;
    dynamic.increment = 0.1f;
    dynamic.targetFrameRate = 60;
    world.Step(300);
    EXPECT_FLOAT_EQ(dynamic.currentResolution, 1.0f) << "at the target the scale never changes";
    EXPECT_FLOAT_EQ(pipeline.renderScale, 1.0f);

    // Above the target from below the maximum: up to the maximum, no further.
    dynamic.targetFrameRate = 30;
    dynamic.SetResolution(0.7f);
    // Ten frames at 0.1 each would lead from 0.7 to 1.7, so the result shows the clamp at 1.
    world.Step(10);
    EXPECT_FLOAT_EQ(dynamic.currentResolution, 1.0f);

    // Below the target: down by the increment each frame to the minimum...
    dynamic.targetFrameRate = 120;
    world.Step(2);
    // Two frames take off 0.1 each, 1.0 to 0.8; repeated subtraction of 0.1 is not exact in
    // floating point, hence the tolerance.
    EXPECT_NEAR(dynamic.currentResolution, 0.8f, 1e-5);
    world.Step(20);
    EXPECT_FLOAT_EQ(dynamic.currentResolution, 0.5f);
    EXPECT_FLOAT_EQ(pipeline.renderScale, 0.5f);
    // ...where it stays, even once the frames are fast again.
    dynamic.targetFrameRate = 30;
    // The same target raised the scale from 0.7 earlier; once the minimum has been reached it no
    // longer does.
    world.Step(60);
    EXPECT_FLOAT_EQ(dynamic.currentResolution, 0.5f);
    // One frame lasts 1000 / 60 = 16.67 ms, shown rounded to 16.7.
    EXPECT_EQ(dynamic.FrameText(), "16.7 ms (60 fps)");
}

TEST(DynamicResolution, ItsFrameTextIsOnTheOverlayOnlyWhileDisplayFpsIsSet) {
    testsupport::TestWorld world;
    platform::InputFeed::SetScreenSize(1280, 720);
    auto& dynamic = world.MakeWith<DynamicResolution>("Resolution");
    world.Step(30);
    EXPECT_TRUE(platform::DebugLabels::Frame().empty());
    dynamic.displayFPS = true;
    world.Step();
    ASSERT_EQ(platform::DebugLabels::Frame().size(), 1u);
    // Refers into the current frame's list, so it has to be read before the next Step replaces the
    // contents.
    const platform::DebugLabels::Label& label = platform::DebugLabels::Frame()[0];
    EXPECT_EQ(label.view(), dynamic.FrameText());
    EXPECT_FLOAT_EQ(label.x, 100.0f);
    EXPECT_FLOAT_EQ(label.y, 200.0f);
    EXPECT_FLOAT_EQ(label.width, 1280.0f);
    // Height and font size are a fiftieth of the screen height: 720 / 50 = 14.4.
    EXPECT_FLOAT_EQ(label.height, 720.0f / 50.0f);
    EXPECT_FLOAT_EQ(label.fontSize, 720.0f / 50.0f);
    EXPECT_EQ(label.color, glm::vec4(0.0f, 0.0f, 0.5f, 1.0f));
    world.Step(5);
    EXPECT_EQ(platform::DebugLabels::Frame().size(), 1u) << "one text per frame, not one more each frame";
    dynamic.displayFPS = false;
    world.Step();
    EXPECT_TRUE(platform::DebugLabels::Frame().empty()) << "gone the frame it is no longer drawn";
}

TEST(DynamicResolution, AFixedRenderScaleFromTheSettingsWins) {
    testsupport::TestWorld world;
    platform::RenderPipelineSettings pipeline;
    Orbek::Managers::SettingsManager settings;
    Orbek::Managers::MainManager::Instance()->settingsManager = &settings;
    settings.SetFixedRenderScale(0.75f);
    EXPECT_FLOAT_EQ(world.prefs().GetFloat("Settings.FixedRenderScale", -1.0f), 0.75f);
    auto& dynamic = world.MakeWith<DynamicResolution>("Resolution");
    dynamic.urpAsset = &pipeline;
    // The test applies the fixed scale to the pipeline itself, so the check below is about
    // DynamicResolution leaving it there, with a target of 120 that would otherwise pull it down.
    pipeline.SetRenderScale(0.75f);
    dynamic.targetFrameRate = 120;
    world.Step(30);
    EXPECT_FLOAT_EQ(pipeline.renderScale, 0.75f) << "the dynamic scale leaves a fixed one alone";
    // 0 clears the fixed scale, and the target of 120 then drives the scale to the minimum.
    settings.SetFixedRenderScale(0.0f);
    world.Step(30);
    EXPECT_FLOAT_EQ(pipeline.renderScale, dynamic.minResolution) << "back to the dynamic scale";
}

TEST(PaintController, DropsASplashEveryMaxtimeStandingStillAndEveryFiveUnitsMoving) {
    testsupport::TestWorld world;
    auto& paint = world.MakeWith<PaintController>("Painter");
    paint.maxtime = 1.0f;
    // Run by hand now that maxtime is set, so the wait starts from 1 second.
    paint.OnEnable();
    int drops = 0;
    glm::vec3 last = paint.lastpoint;
    float lastWait = paint.wait;
    // Drops are detected from outside: the wait runs down frame by frame, so a rise since the
    // previous call means a reset. That is why lastWait is updated on each call.
    auto count = [&] {
        // A drop resets the wait to maxtime.
        if (paint.wait > lastWait) ++drops;
        lastWait = paint.wait;
    };
    // 185 frames are 3.08 s, enough for the drops at 1, 2 and 3 s with a few frames to spare.
    for (int i = 0; i < 185; ++i) {
        world.Step();
        count();
    }
    EXPECT_EQ(drops, 3) << "standing still: one each second";
    drops = 0;
    // 30 frames last half a second, too short for the timer to fire, so the 6 drops come from
    // distance: 30 / 5.
    for (int i = 1; i <= 30; ++i) {  // 1 unit per frame: every 5 units, well within a second
        paint.transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        world.Step();
        count();
    }
    EXPECT_EQ(drops, 6);
    EXPECT_NE(paint.lastpoint, last);
}

TEST(SimpleRotator, SpinsAtItsSpeedAboutItsOwnAxes) {
    testsupport::TestWorld world;
    auto& rotator = world.MakeWith<SimpleRotator>("Spinner");
    rotator.rotationSpeed = {0.0f, 90.0f, 0.0f};
    world.Advance(1.0);
    // 90 degrees per second for 1 s; the tolerance is a little more than one frame's turn of 1.5
    // degrees.
    EXPECT_NEAR(rotator.transform().eulerAngles().y, 90.0f, 2.0f);
}
