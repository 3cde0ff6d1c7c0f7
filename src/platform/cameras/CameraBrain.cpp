/*
 * Works out the pose of the real camera from the live virtual camera, blending when the live one
 * changes and adding shake on top. CameraSystem calls UpdateBrain once per step with the live
 * camera and the elapsed time. The unshaken pose is kept in output_, which is both the result of
 * one step and the starting point of a later blend.
 */
#include "platform/cameras/CameraBrain.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/cameras/Camera.h"
#include "platform/cameras/internal/CameraSystem.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"

namespace platform {
namespace {

// Blend durations come as floats and sums of frame steps fall a hair short of round numbers.
constexpr double kDueTolerance = 1e-6;

// Clamped to 0..1 first. A quarter of the way in time gives 0.0625 * 2.5 = 0.15625 of the
// distance.
float EaseInOut(double t) {
    const double c = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return static_cast<float>(c * c * (3.0 - 2.0 * c));
}

CameraState Mix(const CameraState& a, const CameraState& b, float w) {
    CameraState out;
    out.position = a.position + (b.position - a.position) * w;
    out.rotation = glm::slerp(a.rotation, b.rotation, w);
    out.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * w;
    return out;
}

}  // namespace

void CameraBrain::UpdateBrain(VirtualCamera* live, double dt) {
    // output_ and hasOutput_ are kept, so the next live camera is blended to from the last pose
    // rather than cut to. A running shake stands still meanwhile.
    if (!live) {
        active_.Reset();
        blending_ = false;
        return;
    }
    const Handle<VirtualCamera> liveHandle(*live);
    if (liveHandle != active_) {
        active_ = liveHandle;
        const double blend = std::isfinite(defaultBlendTime) ? defaultBlendTime : 0.0;
        if (hasOutput_ && blend > 0.0) {
            from_ = output_;
            blending_ = true;
            // The time step is not added on the frame of the switch, so the weight is 0 and the
            // camera has not moved yet. With a 2 second blend and 0.5 second steps the following
            // weights are 0.15625, 0.5, 0.84375 and 1.
            elapsed_ = 0.0;
            duration_ = blend;
        } else {
            blending_ = false;
        }
    } else if (blending_) {
        elapsed_ += dt;
    }
    // Tested before the weight is computed, so the last frame takes the live pose itself and not a
    // mix at almost 1.
    if (blending_ && elapsed_ + kDueTolerance >= duration_) blending_ = false;
    weight_ = blending_ ? EaseInOut(elapsed_ / duration_) : 1.0f;
    output_ = blending_ ? Mix(from_, live->state(), weight_) : live->state();
    hasOutput_ = true;

    glm::vec3 position = output_.position;
    if (shakeLeft_ > 0.0) {
        shakeClock_ += dt;
        // Reduced before the fade is taken, so the last frame of a shake has fade 0 and ends on
        // the plain pose.
        shakeLeft_ = std::max(0.0, shakeLeft_ - dt);
        const auto t = static_cast<float>(shakeClock_);
        const float fade = shakeLength_ > 0.0 ? static_cast<float>(shakeLeft_ / shakeLength_) : 0.0f;
        position += shakeAmplitude_ * fade *
                    glm::vec3(std::sin(61.0f * t), std::sin(53.0f * t + 1.3f), std::sin(47.0f * t + 2.1f));
    }
    transform().SetPositionAndRotation(position, output_.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = output_.fieldOfView;
}

void CameraBrain::Shake(float amplitude, float seconds) {
    if (!(std::isfinite(amplitude) && amplitude > 0.0f && std::isfinite(seconds) && seconds > 0.0f)) return;
    // The strength left after fading. A shake of 2 for 1 second has 1 left at half time: a new 0.5
    // for 0.3 seconds is ignored, but 0.5 for 1 second replaces it because it lasts longer.
    const float left = shakeLength_ > 0.0 ? shakeAmplitude_ * static_cast<float>(shakeLeft_ / shakeLength_) : 0.0f;
    if (shakeLeft_ > 0.0 && left >= amplitude && shakeLeft_ >= seconds) return;
    shakeAmplitude_ = amplitude;
    shakeLeft_ = shakeLength_ = seconds;
}

// Without a previous output the first live camera is cut to, even after a disable and enable in
// mid-blend.
void CameraBrain::OnEnable() {
    active_.Reset();
    shakeLeft_ = 0.0;
    hasOutput_ = false;
    blending_ = false;
    CameraSystem::Get().AddBrain(*this);
}

void CameraBrain::OnDisable() { CameraSystem::Get().RemoveBrain(*this); }

STRONDEL_REGISTER(CameraBrain, "CameraBrain", TypeKind::Component)
    .Field("defaultBlendTime", &CameraBrain::defaultBlendTime)
    .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale)
    .Method("SetDefaultBlendTime", &CameraBrain::SetDefaultBlendTime);

}  // namespace platform
