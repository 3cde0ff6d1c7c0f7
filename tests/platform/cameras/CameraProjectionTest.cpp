/*
 * Checks that WorldToScreenPoint, the view and projection matrices and the ray back from a pixel
 * all describe the same projection. Screen points hold pixels counted from the bottom-left corner
 * in x and y, and the signed depth along the view direction in z. The pixel size comes from
 * InputFeed::SetScreenSize, so a test sets it before asking for points. Further tests cover the
 * choice of the main camera and the limits of the render scale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/base/Math.h"
#include "platform/cameras/Camera.h"
#include "platform/cameras/RenderPipelineSettings.h"
#include "platform/input/InputFeed.h"
#include "support/TestWorld.h"

using platform::Camera;
using platform::InputFeed;
using testsupport::TestWorld;

namespace {

// Pixels may be off by a hundredth, while depth is held tighter. The text names the failing case,
// since many cases share these lines.
void ExpectPoint(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-2) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

}  // namespace

TEST(CameraProjection, WorldPointsLandOnTheHandComputedPixelsInFrontAndMirroredBehind) {
    TestWorld world;
    InputFeed::SetScreenSize(1000, 500);  // aspect 2
    Camera& camera = world.MakeWith<Camera>("Camera");
    camera.fieldOfView = 90.0f;  // tan(45°) = 1: at depth d the screen spans ±d high and ±2d wide

    // Each pixel is (offset / half extent + 1) / 2 * size. For {4, 0, 4} the half width is 8, so
    // (0.5 + 1) / 2 * 1000 = 750. Behind the camera the depth keeps its sign: 5 / -20 = -0.25
    // gives 375, left of the centre. Points off the screen are not clamped.
    struct Case {
        const char* what;
        glm::vec3 world;
        glm::vec3 screen;
    };
    const std::vector<Case> cases = {
        {"centre", {0, 0, 10}, {500, 250, 10}},
        {"top-right corner", {20, 10, 10}, {1000, 500, 10}},
        {"bottom-left corner", {-20, -10, 10}, {0, 0, 10}},
        {"half-way right at depth 4", {4, 0, 4}, {750, 250, 4}},
        {"above the top edge", {0, 20, 10}, {500, 750, 10}},
        {"behind, to the right: mirrored to the left", {5, 0, -10}, {375, 250, -10}},
        {"straight behind: the centre", {0, 0, -3}, {500, 250, -3}},
    };
    for (const Case& c : cases) ExpectPoint(camera.WorldToScreenPoint(c.world), c.screen, c.what);

    // Moved and turned to look straight down from 10 units up: world +Z is the screen's up.
    camera.transform().SetPosition({1, 10, 2});
    camera.transform().SetEulerAngles({90, 0, 0});
    ExpectPoint(camera.WorldToScreenPoint({1, 0, 2}), {500, 250, 10}, "below a downward camera");
    // 5 units at depth 10 is half of the half height: (0.5 + 1) / 2 * 500 = 375.
    ExpectPoint(camera.WorldToScreenPoint({1, 0, 7}), {500, 375, 10}, "5 units further on");
    ExpectPoint(camera.WorldToScreenPoint({11, 0, 2}), {750, 250, 10}, "10 units to the right");

    // The camera is at height 10 looking straight down, so this point has depth 0, where a plain
    // perspective divide would be by zero.
    const glm::vec3 inPlane = camera.WorldToScreenPoint({3, 10, 2});
    EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y)) << "a point in the camera's plane stays finite";
}

TEST(CameraProjection, TheRenderersMatricesAndThePickingRayAgreeWithTheScreenPoint) {
    TestWorld world;
    InputFeed::SetScreenSize(1280, 720);
    Camera& camera = world.MakeWith<Camera>("Camera");
    camera.fieldOfView = 50.0f;
    camera.transform().SetPosition({3, 8, -12});
    // The direction is the negated position, so the camera looks at the world origin.
    camera.transform().SetRotation(platform::Math::LookRotation(glm::vec3(-3, -8, 12)));

    const glm::mat4 clip = camera.ProjectionMatrix() * camera.ViewMatrix();
    for (const glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(2, 1, 3), glm::vec3(-4, 0.5f, -2)}) {
        const glm::vec3 screen = camera.WorldToScreenPoint(p);
        const glm::vec4 c = clip * glm::vec4(p, 1.0f);
        // Dividing by w gives -1 to 1 across the screen, which is then stretched to pixels. Height
        // is not flipped, as y counts upwards.
        EXPECT_NEAR((c.x / c.w + 1.0f) * 0.5f * 1280.0f, screen.x, 1e-2);
        EXPECT_NEAR((c.y / c.w + 1.0f) * 0.5f * 720.0f, screen.y, 1e-2);
        EXPECT_NEAR(c.w, screen.z, 1e-4) << "the clip w is the depth";
        EXPECT_GT(c.z / c.w, -1.0f);
        EXPECT_LT(c.z / c.w, 1.0f);

        const platform::Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5);
        const glm::vec3 toPoint = p - ray.origin;
        // Taking away the part that runs along the unit direction leaves the point's distance from
        // the ray, which must be zero.
        const float along = glm::dot(toPoint, ray.direction);
        EXPECT_NEAR(glm::length(toPoint - ray.direction * along), 0.0f, 1e-3) << "the ray passes through the point";
        // The near plane is 0.3 away along the forward axis, so a slanted ray meets it further
        // out: with a cosine of 0.8 the distance is 0.375.
        EXPECT_NEAR(glm::distance(ray.origin, camera.transform().position()),
                    0.3f / glm::dot(glm::normalize(ray.direction), camera.transform().forward()), 1e-4)
            << "it starts on the near plane";
    }
    const platform::Ray centre = camera.ScreenPointToRay({640, 360});
    EXPECT_NEAR(glm::dot(centre.direction, camera.transform().forward()), 1.0f, 1e-5);
}

TEST(CameraProjection, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    TestWorld world;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& untagged = world.MakeWith<Camera>("Untagged");
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = world.MakeWith<Camera>("First");
    first.gameObject().SetTag("MainCamera");
    Camera& second = world.MakeWith<Camera>("Second");
    second.gameObject().SetTag("MainCamera");
    // Both tagged cameras qualify now, and the one made earlier wins.
    EXPECT_EQ(Camera::Main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    // Switching off the whole object rules a camera out just as disabling its component does
    // above.
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &first);
    (void)untagged;

    first.SetDepthTextureMode(Camera::DepthTextureMode::DepthNormals);
    EXPECT_EQ(first.depthTextureMode, Camera::DepthTextureMode::DepthNormals);
}

TEST(CameraProjection, TheRenderScaleStaysWithinItsRange) {
    TestWorld world;
    platform::RenderPipelineSettings settings;
    settings.SetRenderScale(0.5f);
    EXPECT_FLOAT_EQ(settings.renderScale, 0.5f);
    settings.SetRenderScale(0.0f);
    EXPECT_FLOAT_EQ(settings.renderScale, platform::RenderPipelineSettings::kMinRenderScale);
    settings.SetRenderScale(9.0f);
    EXPECT_FLOAT_EQ(settings.renderScale, platform::RenderPipelineSettings::kMaxRenderScale);
    // NaN must not get into the field; the maximum set just before is still there.
    settings.SetRenderScale(std::nanf(""));
    EXPECT_FLOAT_EQ(settings.renderScale, platform::RenderPipelineSettings::kMaxRenderScale);
    // Writing the public field goes round the setter's clamp, so EffectiveRenderScale has to apply
    // the range again when read.
    settings.renderScale = -1.0f;
    EXPECT_FLOAT_EQ(settings.EffectiveRenderScale(), platform::RenderPipelineSettings::kMinRenderScale);
    // No separate call makes this object current; creating and using it is enough.
    EXPECT_EQ(platform::RenderPipelineSettings::Current(), &settings);
}
