#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/cameras/Ray.h"
#include "platform/content/Material.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

namespace platform {

// A perspective camera at its object's transform, looking along its forward axis (+Z), with its
// up axis up on the screen. Its image is the whole screen (Input's screen size); the renderer
// draws the main camera's.
//
// Screen points are pixels from the bottom-left corner, y up, and z is the depth in world units
// along the camera's forward axis. As with any perspective divide, a point behind the camera
// (negative z) comes out mirrored through the centre and may land inside the screen: callers that
// care test z. A point exactly in the camera's plane is taken as lying a hair in front of it, so
// the result stays finite.
//
// A field of view outside (0, 180) degrees or not finite reads as 60; clip planes that are not
// 0 < near < far read as 0.3 and 1000 (for the matrices).
class Camera final : public Behaviour {
public:
    enum class DepthTextureMode { None, Depth, DepthNormals };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Which extra textures the renderer should produce for this camera (effects read them).
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // When set, the renderer fills the screen behind the world with this material's gradient
    // (its top colour at the top of the screen, its bottom colour at the bottom) instead of
    // backgroundColor; whoever changes the material's colours changes the sky.
    Handle<Material> background;

    // The first enabled camera on an active object tagged "MainCamera", in the order they were
    // enabled; null when there is none. Valid until game code runs again.
    static Camera* Main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The ray from the near plane through a pixel.
    Ray ScreenPointToRay(glm::vec2 pixel) const;

    // For the renderer: a view matrix into the usual right-handed view space (the camera looks
    // down -Z; the world's handedness flips on the way, so triangle winding reverses) and a
    // perspective projection to clip space (-1 to 1 depth).
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    void SetDepthTextureMode(DepthTextureMode mode) { depthTextureMode = mode; }

    void OnEnable() override;
    void OnDisable() override;

private:
    float SafeFieldOfView() const;
};

}  // namespace platform
