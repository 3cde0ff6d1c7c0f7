/*
 * Draws small scenes into an off-screen window and checks the colours of pixels read back from it.
 * Each test opens the window and renderer, gives the input feed the window's size, builds a scene,
 * steps the world and only then draws. Sample points come from fixed UI rectangles or from the
 * camera's own projection, so drawing and projection are held to agree. Flat UI colours are
 * compared exactly or closely, while lit shapes, particles and text are only held to ranges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/GlWindow.h"
#include "app/PngFile.h"
#include "app/Renderer.h"
#include "platform/base/LogCapture.h"
#include "platform/cameras/Camera.h"
#include "platform/content/Sprite.h"
#include "platform/input/InputFeed.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/rendering/MeshRenderer.h"
#include "platform/rendering/WorldLabel.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiTestTree.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using platform::Camera;
using platform::InputFeed;
using platform::MeshRenderer;
using platform::PrimitiveMesh;
using testsupport::TestWorld;

namespace {

// The fixed sample points, up to x = 240, and the UI rectangles, up to x = 280, must fit in this
// size, because At does no bounds check.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Channels run from 0 to 255 and are held as int so that failure messages print numbers; a
// std::uint8_t would be streamed as a character.
struct Pixel {
    int r, g, b;
};

// An off-screen window and its renderer; the test is skipped when this machine gives no GL context.
struct Offscreen {
    // Declared before the renderer, so it is destroyed after it: the renderer goes while the
    // window it was created with still exists.
    std::unique_ptr<app::GlWindow> window;
    std::unique_ptr<app::Renderer> renderer;
    // Four bytes per pixel with the top row first. Draw fills it together with width and height,
    // which stay 0 until then.
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    std::string error;

    // Makes the window only and leaves the reason in `error` on failure. The renderer is still
    // null afterwards; OPEN_OR_SKIP creates it, so Draw must not be called after Open alone.
    bool Open() {
        app::GlWindow::Config config;
        config.width = kWidth;
        config.height = kHeight;
        config.offscreen = true;
        window = app::GlWindow::Open(config, error);
        return window != nullptr;
    }
    // Takes a fresh copy of the picture. At reads that copy, so a change to the scene shows only
    // after another Draw.
    void Draw() {
        renderer->Draw();
        renderer->ReadPixels(pixels, width, height);
    }
    // `x`, `y` in screen pixels from the bottom-left corner, as the camera and UI count them.
    Pixel At(int x, int y) const {
        // Flips y, since the buffer starts at the top row. At 320 by 240, At(40, 30) reads row
        // 209, pixel 209 * 320 + 40 = 66920, and so byte 267680.
        const std::size_t i =
            (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
            4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
};

// A macro and not a function, because GTEST_SKIP and ASSERT_NE return from the function they stand
// in, which has to be the test body. A missing window skips the test, but a renderer that cannot
// be created on an open window fails it.
#define OPEN_OR_SKIP(offscreen)                                                           \
    if (!(offscreen).Open()) GTEST_SKIP() << "no GL context: " << (offscreen).error;      \
    (offscreen).renderer = app::Renderer::Create(*(offscreen).window, (offscreen).error); \
    ASSERT_NE((offscreen).renderer, nullptr) << (offscreen).error

MeshRenderer& Shape(TestWorld& world, PrimitiveMesh mesh, glm::vec4 color, glm::vec3 at, float scale) {
    MeshRenderer& r = world.MakeWith<MeshRenderer>("Shape");
    r.mesh = mesh;
    r.color = color;
    r.transform().SetPosition(at);
    r.transform().SetLocalScale(glm::vec3(scale));
    return r;
}

// Lit shapes are at least their ambient share (a third) of their colour.
bool Reddish(Pixel p) { return p.r > 60 && p.g < 30 && p.b < 30; }
// A third of 255 is 85, so a fully shaded green of (0, 85, 0) passes the bound of 60. The caps of
// 30 on the other channels turn away white, grey and mixed colours.
bool Greenish(Pixel p) { return p.g > 60 && p.r < 30 && p.b < 30; }

}  // namespace

TEST(OffscreenRender, TheMainCameraSeesTheShapesWhereItProjectsThemAndTheUiPanelSitsInItsCorner) {
    Offscreen screen;
    OPEN_OR_SKIP(screen);
    TestWorld world;
    InputFeed::SetScreenSize(screen.window->width(), screen.window->height());
    Camera& camera = world.MakeWith<Camera>("Main Camera");
    camera.gameObject().SetTag("MainCamera");
    camera.transform().SetPosition({0, 0, -6});
    camera.backgroundColor = {0, 0, 0, 1};
    Shape(world, PrimitiveMesh::Box, {1, 0, 0, 1}, {0, 0, 0}, 2.0f);
    const glm::vec3 sphereAt{3, 1, 0};
    Shape(world, PrimitiveMesh::Sphere, {0, 1, 0, 1}, sphereAt, 1.0f);
    platform::SceneObject& canvas = uitest::Canvas(world);
    uitest::Box(world, canvas, "Panel", {0, 0}, {80, 60}).AddComponent<platform::UiImage>()->color = {0, 0, 1, 1};
    world.Step();

    screen.Draw();
    ASSERT_EQ(screen.width, kWidth);
    ASSERT_EQ(screen.height, kHeight);
    EXPECT_TRUE(Reddish(screen.At(kWidth / 2, kHeight / 2)));
    // With a vertical view of 60 degrees, half the view at distance 6 is 6 * tan(30) = 3.46 units
    // high and 4.62 wide. The point (3, 1, 0) therefore lands near x = 160 + 104 = 264 and y = 120
    // + 35 = 155.
    const glm::vec3 sphere = camera.WorldToScreenPoint(sphereAt);
    const Pixel onSphere = screen.At(static_cast<int>(sphere.x), static_cast<int>(sphere.y));
    EXPECT_TRUE(Greenish(onSphere)) << onSphere.r << " " << onSphere.g << " " << onSphere.b;
    // The UI is not lit: the panel is its own colour, in the bottom-left corner.
    const Pixel panel = screen.At(40, 30);
    EXPECT_EQ(panel.r, 0);
    EXPECT_EQ(panel.g, 0);
    EXPECT_EQ(panel.b, 255);
    // Ten pixels right of the panel's edge at x = 80, so a panel drawn too wide shows up here.
    const Pixel besidePanel = screen.At(90, 30);
    EXPECT_EQ(besidePanel.b, 0);
    const Pixel corner = screen.At(kWidth - 2, kHeight - 2);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);  // the camera's background
}

TEST(OffscreenRender, HiddenShapesAreNotDrawnAndWithoutACameraTheOriginIsInView) {
    Offscreen screen;
    OPEN_OR_SKIP(screen);
    TestWorld world;
    InputFeed::SetScreenSize(screen.window->width(), screen.window->height());
    // Made before the cylinder but nearer by one unit: if shapes were painted in creation order
    // with no depth test, the centre would come out red.
    MeshRenderer& front = Shape(world, PrimitiveMesh::Capsule, {0, 1, 0, 1}, {0, 0, -1}, 1.0f);
    Shape(world, PrimitiveMesh::Cylinder, {1, 0, 0, 1}, {0, 0, 0}, 1.0f);
    world.Step();

    screen.Draw();
    EXPECT_TRUE(Greenish(screen.At(kWidth / 2, kHeight / 2)));
    front.SetVisible(false);
    // No world step in between: hiding a shape has to take effect at the very next draw.
    screen.Draw();
    EXPECT_TRUE(Reddish(screen.At(kWidth / 2, kHeight / 2)));
}

TEST(OffscreenRender, APlayingParticleSystemShowsBillboardsWhereItIs) {
    Offscreen screen;
    OPEN_OR_SKIP(screen);
    TestWorld world;
    InputFeed::SetScreenSize(screen.window->width(), screen.window->height());
    Camera& camera = world.MakeWith<Camera>("Main Camera");
    camera.gameObject().SetTag("MainCamera");
    camera.transform().SetPosition({0, 0, -6});
    camera.backgroundColor = {0, 0, 0, 1};
    auto& sparks = world.MakeWith<platform::ParticleSystem>("Sparks");
    sparks.transform().SetPosition({2, 0, 0});
    // At 60 a second, the 0.3 seconds played below give about 18 particles, spread around a sample
    // point close to the emitter.
    sparks.rateOverTime = 60.0f;
    sparks.shapeRadius = 0.2f;
    world.Step();

    const glm::vec3 at = camera.WorldToScreenPoint({2, 0.2f, 0});
    screen.Draw();
    const Pixel before = screen.At(static_cast<int>(at.x), static_cast<int>(at.y));
    // The world has been stepped once already, so this also holds that the system emits nothing
    // until Play is called.
    EXPECT_EQ(before.r + before.g + before.b, 0);
    sparks.Play();
    world.Advance(0.3);
    screen.Draw();
    const Pixel after = screen.At(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_GT(after.r, 40) << after.r << " " << after.g << " " << after.b;
}

TEST(OffscreenRender, F1sOverlayIsDrawnOverTheGameAndGoesAgain) {
    Offscreen screen;
    OPEN_OR_SKIP(screen);
    TestWorld world;
    InputFeed::SetScreenSize(screen.window->width(), screen.window->height());
    Camera& camera = world.MakeWith<Camera>("Main Camera");
    camera.gameObject().SetTag("MainCamera");
    camera.backgroundColor = {0, 0, 0, 1};
    world.Make("Some Object");
    world.Step();
    // Counts the pixels that are not pure black. It relies on the black background, and on a Draw
    // having come first: with width and height still 0 it would return 0 and prove nothing.
    auto lit = [&screen] {
        int count = 0;
        for (int y = 0; y < screen.height; ++y) {
            for (int x = 0; x < screen.width; ++x) {
                const Pixel p = screen.At(x, y);
                count += p.r + p.g + p.b > 0 ? 1 : 0;
            }
        }
        return count;
    };
    screen.Draw();
    EXPECT_EQ(lit(), 0);
    screen.renderer->ToggleOverlay();
    screen.Draw();
    // The whole picture has 320 * 240 = 76800 pixels, so this asks for little more than one in a
    // hundred and does not depend on the overlay's exact contents.
    EXPECT_GT(lit(), 1000);  // its window, in the top-left corner
    EXPECT_NE(screen.At(20, kHeight - 20).r + screen.At(20, kHeight - 20).g + screen.At(20, kHeight - 20).b, 0);
    screen.renderer->ToggleOverlay();
    screen.Draw();
    EXPECT_EQ(lit(), 0);
}

TEST(OffscreenRender, AnImageShowsItsSpritesPictureTheRightWayUpTintedByItsColour) {
    Offscreen screen;
    OPEN_OR_SKIP(screen);
    testsupport::TempContent folder;
    // A picture red in its top half and green in its bottom half.
    std::vector<std::uint8_t> picture;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Rows are handed to the PNG writer from the top down, so rows 0 and 1 are the red
            // half. A picture drawn upside down would swap the colours checked below.
            const bool top = y < 2;
            picture.insert(picture.end(), {static_cast<std::uint8_t>(top ? 255 : 0),
                                           static_cast<std::uint8_t>(top ? 0 : 255), 0, 255});
        }
    }
    const std::string file = folder.root() + "/Flag.png";
    ASSERT_TRUE(app::PngFile::Write(file, 4, 4, picture));
    // The images get handles made from the addresses of these two sprites. Both are declared
    // before the world, so they outlive it.
    platform::Sprite flag("ui/Flag", file);
    platform::Sprite missing("ui/Missing", folder.root() + "/Missing.png");

    TestWorld world;
    InputFeed::SetScreenSize(screen.window->width(), screen.window->height());
    platform::SceneObject& canvas = uitest::Canvas(world);
    auto& plain = *uitest::Box(world, canvas, "Plain", {0, 0}, {80, 80}).AddComponent<platform::UiImage>();
    plain.SetSprite(platform::Handle<platform::Sprite>(&flag));
    auto& tinted = *uitest::Box(world, canvas, "Tinted", {100, 0}, {180, 80}).AddComponent<platform::UiImage>();
    tinted.SetSprite(platform::Handle<platform::Sprite>(&flag));
    tinted.color = {0.5f, 0.5f, 0.5f, 1.0f};
    auto& broken = *uitest::Box(world, canvas, "Broken", {200, 0}, {280, 80}).AddComponent<platform::UiImage>();
    broken.SetSprite(platform::Handle<platform::Sprite>(&missing));
    broken.color = {0, 0, 1, 1};
    world.Step();

    screen.Draw();
    // The image spans y from 0 to 80, so y = 70 lies in its upper, red half and y = 10 in its
    // lower, green half.
    EXPECT_GT(screen.At(40, 70).r, 240);
    EXPECT_LT(screen.At(40, 70).g, 10);
    EXPECT_GT(screen.At(40, 10).g, 240);
    EXPECT_LT(screen.At(40, 10).r, 10);
    // The tint multiplies the picture: 255 * 0.5 = 127.5, with a few steps of room for rounding.
    EXPECT_NEAR(screen.At(140, 70).r, 128, 3);
    // A sprite whose file does not load is its colour, with one warning.
    EXPECT_EQ(screen.At(240, 40).b, 255);
    // The second draw comes before the count, so a warning repeated on each frame would give 2 and
    // fail.
    screen.Draw();
    EXPECT_EQ(world.logs().CountLevel(platform::LogLevel::Warning), 1u);
}

TEST(OffscreenRender, WorldLabelsShowTheirBarsEvenAtTheEdgeButNotUnderTheHud) {
    Offscreen screen;
    OPEN_OR_SKIP(screen);
    TestWorld world;
    InputFeed::SetScreenSize(screen.window->width(), screen.window->height());
    Camera& camera = world.MakeWith<Camera>("Main Camera");
    camera.gameObject().SetTag("MainCamera");
    camera.transform().SetPosition({0, 0, -6});
    camera.backgroundColor = {0, 0, 0, 1};
    // All three labels are alike but for name and place, so a difference between them comes from
    // where they stand. The offset of zero puts the anchor at the object's own position, which the
    // samples below count on.
    auto label = [&](const char* name, glm::vec3 at) -> platform::WorldLabel& {
        platform::WorldLabel& l = world.MakeWith<platform::WorldLabel>(name);
        l.transform().SetPosition(at);
        l.SetOffset({0, 0, 0});
        l.SetSize(0.5f);
        l.SetColor({0, 1, 0, 1});
        l.SetText("88");
        l.SetBar(0.5f);
        return l;
    };
    label("Open", {-1.5f, 0, 0});
    label("AtTheEdge", {4.0f, 0, 0});  // its bar's right end is off the screen
    label("UnderTheHud", {-1.5f, 2.5f, 0});
    // Lands near (108, 207). The button reaches 60 pixels to each side and 30 up and down, which
    // takes in the whole bar, from about x = 73 to 143 at y = 194.
    const glm::vec3 hud = camera.WorldToScreenPoint({-1.5f, 2.5f, 0});
    platform::SceneObject& canvas = uitest::Canvas(world);
    // A see-through button over the third label: nothing of the label may show through it.
    uitest::Box(world, canvas, "Button", {hud.x - 60, hud.y - 30}, {hud.x + 60, hud.y + 30})
        .AddComponent<platform::UiImage>()
        ->color = {0, 0, 1, 0.5f};
    world.Step();
    screen.Draw();

    // Height on screen of a 0.5 unit label at distance 6 under a 60 degree view: 0.5 / 6.93 * 240,
    // about 17.3 pixels.
    const float pixels = 0.5f / (2.0f * 6.0f * std::tan(glm::radians(30.0f))) * kHeight;
    // The bar's half length is twice the label's height, about 35 pixels, and its middle lies 0.75
    // of the height, about 13 pixels, below the anchor. For the label at x = 4 the anchor is near
    // 299, so the right end at 333 is outside the picture; only points on its left part may be
    // sampled.
    auto barAt = [&](glm::vec3 world, float along) {  // along the bar from -1 (left end) to 1
        const glm::vec3 p = camera.WorldToScreenPoint(world);
        return screen.At(static_cast<int>(p.x + along * 2.0f * pixels), static_cast<int>(p.y - 0.75f * pixels));
    };
    EXPECT_TRUE(Greenish(barAt({-1.5f, 0, 0}, -0.5f))) << "the filled half";
    const Pixel empty = barAt({-1.5f, 0, 0}, 0.5f);
    EXPECT_LT(empty.g, 40) << "the empty half is dark";
    EXPECT_GT(empty.r, 5) << "but drawn";
    EXPECT_TRUE(Greenish(barAt({4.0f, 0, 0}, -0.5f))) << "a label partly off the screen still shows its part on it";
    // All three points are on the left, filled half, where the bar would be bright green if it
    // showed through.
    for (float along : {-0.9f, -0.5f, -0.1f}) {
        EXPECT_LT(barAt({-1.5f, 2.5f, 0}, along).g, 40) << "no label under a HUD button";
    }
    // The text is drawn over its shadow, centred on the anchor.
    const glm::vec3 text = camera.WorldToScreenPoint({-1.5f, 0, 0});
    int lit = 0;
    // Searches from 6 pixels below the anchor to 8 above it, and 17 to each side. Stopping at 6
    // below keeps clear of the green bar's middle, 13 below, which would otherwise be counted as
    // text.
    for (int dy = 2 - static_cast<int>(pixels / 2); dy <= static_cast<int>(pixels / 2); ++dy) {
        for (int dx = -static_cast<int>(pixels); dx <= static_cast<int>(pixels); ++dx) {
            if (Greenish(screen.At(static_cast<int>(text.x) + dx, static_cast<int>(text.y) + dy))) ++lit;
        }
    }
    EXPECT_GT(lit, 10) << "the digits show";
}
