/*
 * Converts between world positions and screen pixels for a perspective camera, and builds the
 * renderer's view and projection matrices from the same pose, field of view and aspect. Nothing is
 * cached: the transform, the public fields and Input's screen size are read afresh on each call,
 * so a change shows at the next one. Enabling and disabling enter and withdraw the camera in
 * CameraSystem, whose list answers Main.
 */
#include "platform/cameras/Camera.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/cameras/internal/CameraSystem.h"
#include "platform/input/Input.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/reflection/TypeBuilder.h"

namespace platform {
namespace {

constexpr float kMinDepth = 1e-6f;

}  // namespace

Camera* Camera::Main() { return CameraSystem::Get().Main(); }

int Camera::pixelWidth() const { return Input::ScreenWidth(); }
int Camera::pixelHeight() const { return Input::ScreenHeight(); }
// The casts come before the division; as integers 1920 / 1080 would give 1.
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

// The callers take the tangent of half this angle. At 0 it would be zero, and WorldToScreenPoint
// divides by it; at 180 it would blow up.
float Camera::SafeFieldOfView() const {
    return std::isfinite(fieldOfView) && fieldOfView > 0.0f && fieldOfView < 180.0f ? fieldOfView : 60.0f;
}

// With a 90 degree field of view tanHalf is 1, so a point 10 ahead and 5 up has ndcY 0.5 and lands
// at 0.75 of the screen height.
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Transform& t = transform();
    const glm::quat rotation = t.rotation();
    const glm::vec3 offset = world - t.position();
    const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const float depth = glm::dot(offset, forward);
    // Only the divisor is replaced; the z handed back is the true depth, sign included.
    const float divisor = std::fabs(depth) < kMinDepth ? kMinDepth : depth;
    const float tanHalf = std::tan(glm::radians(SafeFieldOfView()) * 0.5f);
    const float ndcX = glm::dot(offset, right) / (divisor * tanHalf * aspect());
    const float ndcY = glm::dot(offset, up) / (divisor * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
            (ndcY + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), depth};
}

Ray Camera::ScreenPointToRay(glm::vec2 pixel) const {
    const Transform& t = transform();
    const glm::quat rotation = t.rotation();
    const float tanHalf = std::tan(glm::radians(SafeFieldOfView()) * 0.5f);
    const float ndcX = pixel.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
    const float ndcY = pixel.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
    // Depth is exactly 1 here, so scaling by nearPlane below starts the ray on the near plane for
    // any pixel, corners included. Normalizing first would bend that plane into a sphere.
    const glm::vec3 local{ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f};
    const glm::vec3 through = rotation * local;
    // The far plane plays no part: near 5 with far 1 still starts at 5, while ProjectionMatrix
    // then drops both values.
    const float nearPlane = std::isfinite(nearClipPlane) && nearClipPlane > 0.0f ? nearClipPlane : 0.3f;
    return Ray{t.position() + through * nearPlane, glm::normalize(through)};
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const glm::quat rotation = t.rotation();
    const glm::vec3 p = t.position();
    const glm::vec3 r = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 u = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 f = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    // glm indexes column first, so the rows become right, up and minus forward. The last column is
    // the camera position projected on those rows and negated, which leaves the forward term
    // positive.
    glm::mat4 view(1.0f);
    view[0][0] = r.x;
    view[1][0] = r.y;
    view[2][0] = r.z;
    view[0][1] = u.x;
    view[1][1] = u.y;
    view[2][1] = u.z;
    view[0][2] = -f.x;
    view[1][2] = -f.y;
    view[2][2] = -f.z;
    view[3][0] = -glm::dot(r, p);
    view[3][1] = -glm::dot(u, p);
    view[3][2] = glm::dot(f, p);
    return view;
}

glm::mat4 Camera::ProjectionMatrix() const {
    // Both planes fall back together, so a good value is not paired with a default that lies on
    // its wrong side.
    const bool planesOk = std::isfinite(nearClipPlane) && std::isfinite(farClipPlane) && nearClipPlane > 0.0f &&
                          farClipPlane > nearClipPlane;
    return glm::perspective(glm::radians(SafeFieldOfView()), aspect(), planesOk ? nearClipPlane : 0.3f,
                            planesOk ? farClipPlane : 1000.0f);
}

void Camera::OnEnable() { CameraSystem::Get().AddCamera(*this); }

void Camera::OnDisable() { CameraSystem::Get().RemoveCamera(*this); }

STRONDEL_REGISTER_ENUM(Camera::DepthTextureMode, "DepthTextureMode")
    .Value("None", Camera::DepthTextureMode::None)
    .Value("Depth", Camera::DepthTextureMode::Depth)
    .Value("DepthNormals", Camera::DepthTextureMode::DepthNormals);

STRONDEL_REGISTER(Camera, "Camera", TypeKind::Component)
    .Field("fieldOfView", &Camera::fieldOfView)
    .Field("nearClipPlane", &Camera::nearClipPlane)
    .Field("farClipPlane", &Camera::farClipPlane)
    .Field("depthTextureMode", &Camera::depthTextureMode)
    .Field("backgroundColor", &Camera::backgroundColor)
    .Field("background", &Camera::background)
    .Method("SetDepthTextureMode", &Camera::SetDepthTextureMode);

}  // namespace platform
