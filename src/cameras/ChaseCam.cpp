/*
 * Moves and turns a camera once per frame, after the updates. OnLateUpdate either jitters the
 * camera while shakeDuration is above zero, or glides it to the anchor picked by cameraMode and
 * turns it to lookAt. The other methods only change the fields that the next OnLateUpdate works
 * from, or the anchor itself. Position and roll are smoothed by the same function, each with its
 * own velocity that must survive between frames.
 */
#include "cameras/ChaseCam.h"

#include <algorithm>

#include "platform/base/Math.h"
#include "platform/base/Random.h"
#include "platform/loop/Time.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"
#include "services/SettingsManager.h"

// `velocity` is both input and output: pass the same variable each frame, and a separate one for
// each smoothed value.
glm::vec3 ChaseCam::SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                               float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 result = target + (change + temp) * decay;
    // Never overshoot the target.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        // The result now equals the target, so the velocity becomes zero; the test avoids dividing
        // by a zero time step.
        velocity = deltaTime > 0.0f ? (result - target) / deltaTime : glm::vec3(0.0f);
    }
    return result;
}

void ChaseCam::OnAwake() { chaseTimeReserve = chaseTime; }

// Null for a mode outside moveTo as well as for an empty handle; the camera then keeps its
// position.
platform::Transform* ChaseCam::Anchor() const {
    if (cameraMode < 0 || cameraMode >= static_cast<int>(moveTo.size())) return nullptr;
    return moveTo[static_cast<std::size_t>(cameraMode)].Get();
}

void ChaseCam::SetCameraMode(int cMode) {
    if (cMode < static_cast<int>(moveTo.size())) cameraMode = cMode;
}

// Works from the reserve taken in OnAwake, so repeated calls do not add up: 0.5 becomes 2.0 each
// time.
void ChaseCam::DisableRotation() { chaseTime = chaseTimeReserve * 4.0f; }

void ChaseCam::EnableRotation() { chaseTime = chaseTimeReserve; }

void ChaseCam::Finish() {
    if (platform::Transform* anchor = Anchor()) anchor->SetLocalPosition({-6.0f, 0.0f, 0.0f});
}

namespace {

bool ShakeAllowed() { return Orbek::Managers::SettingsManager::CurrentOrDefaults().screenShake; }

}  // namespace

void ChaseCam::Shake() {
    if (!ShakeAllowed()) return;
    shakeDuration = 0.5f;
    platform::Transform& self = gameObject().transform();
    const platform::Transform* anchor = Anchor();
    const glm::vec3 anchorLocal = anchor ? self.InverseTransformPoint(anchor->position()) : glm::vec3(0.0f);
    shakeMoveTo = self.localPosition() - anchorLocal;
}

void ChaseCam::OnLateUpdate() {
    platform::Transform& self = gameObject().transform();
    const float dt = platform::Time::DeltaTime();
    // Turning shake off stops one under way too.
    if (shakeDuration > 0.0f && !ShakeAllowed()) shakeDuration = 0.0f;
    // A shake replaces gliding and turning for the frame. At decreaseFactor 1 a duration of 0.5
    // lasts half a second, at 2 a quarter.
    if (shakeDuration > 0.0f) {
        const platform::Transform* anchor = Anchor();
        const glm::vec3 anchorLocal = anchor ? self.InverseTransformPoint(anchor->position()) : glm::vec3(0.0f);
        self.SetLocalPosition(shakeMoveTo + anchorLocal + platform::Random::InsideUnitSphere() * shakeAmount);
        shakeDuration -= dt * decreaseFactor;
        return;
    }
    if (const platform::Transform* anchor = Anchor()) {
        self.SetPosition(SmoothDamp(self.position(), anchor->position(), mVelocity, chaseTime, dt));
    }
    const platform::Transform* target = lookAt.Get();
    if (!target) return;
    glm::vec3 up = platform::Math::Up();
    if (const platform::Transform* roll = rollTo.Get()) {
        up = platform::Math::Normalized(SmoothDamp(self.up(), roll->up(), mRollVelocity, chaseTime, dt));
        // LookAt needs a usable up axis, so a zero vector is replaced by world up.
        if (up == glm::vec3(0.0f)) up = platform::Math::Up();
    }
    self.LookAt(target->position(), up);
}

STRONDEL_REGISTER(ChaseCam, "ChaseCam", platform::TypeKind::Component)
    .Field("lookAt", &ChaseCam::lookAt)
    .Field("moveTo", &ChaseCam::moveTo)
    .Field("rollTo", &ChaseCam::rollTo)
    .Field("chaseTime", &ChaseCam::chaseTime)
    .Field("shakeDuration", &ChaseCam::shakeDuration)
    .Field("shakeAmount", &ChaseCam::shakeAmount)
    .Field("decreaseFactor", &ChaseCam::decreaseFactor)
    .Field("cameraMode", &ChaseCam::cameraMode)
    .Method("SetCameraMode", &ChaseCam::SetCameraMode)
    .Method("DisableRotation", &ChaseCam::DisableRotation)
    .Method("EnableRotation", &ChaseCam::EnableRotation)
    .Method("Finish", &ChaseCam::Finish)
    .Method("Shake", &ChaseCam::Shake);
