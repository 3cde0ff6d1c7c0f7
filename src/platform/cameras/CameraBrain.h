#pragma once

#include "platform/cameras/CameraState.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

namespace platform {

// Drives its own object (the main camera) from the live virtual camera, once per frame in the
// cameras phase, after the virtual cameras have placed themselves: position, rotation, and the
// field of view of a Camera on the same object.
//
// When the live camera changes, the brain blends from where the real camera is to the new one
// over `defaultBlendTime` seconds (read at the switch), with an ease in and out (3t² − 2t³): on
// the frame of the switch the camera is still where it was, k frames later at the blend's
// progress k × frame time / blend time, so half-way in distance at half the time. The new camera
// keeps moving during the blend and the brain follows it. A switch during a blend starts from
// wherever the blend had got to. A blend time of 0 (or less) cuts. The first camera the brain
// sees is cut to. Blends run on scaled game time (they stand still at time scale 0) unless
// `ignoreTimeScale` is set. With no live camera the real camera stays where it is.
class CameraBrain final : public Behaviour {
public:
    float defaultBlendTime = 2.0f;
    bool ignoreTimeScale = false;

    Handle<VirtualCamera> activeVirtualCamera() const { return active_; }
    bool isBlending() const { return blending_; }
    // The blend's eased weight of the new camera (1 when not blending).
    float blendWeight() const { return blending_ ? weight_ : 1.0f; }
    // The pose given to the camera in the last cameras phase, before any shake.
    const CameraState& output() const { return output_; }

    void SetDefaultBlendTime(float seconds) { defaultBlendTime = seconds; }

    // Jitters the camera about the brain's pose for `seconds`, up to `amplitude` world units on
    // each axis, dying away linearly; a new shake replaces a weaker or shorter one left. The
    // jitter is a fixed wobble of time, not a draw from the game's random numbers, so shaking
    // never changes what the game rolls. Blends start from the pose without the jitter.
    void Shake(float amplitude, float seconds);
    bool shaking() const { return shakeLeft_ > 0.0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraSystem;
    // Follows `live` (null: none) after `dt` seconds; no game code runs.
    void UpdateBrain(VirtualCamera* live, double dt);

    Handle<VirtualCamera> active_;
    bool hasOutput_ = false;
    bool blending_ = false;
    double elapsed_ = 0.0;
    double duration_ = 0.0;
    float weight_ = 1.0f;
    CameraState from_;
    CameraState output_;
    double shakeLeft_ = 0.0;
    double shakeLength_ = 0.0;
    double shakeClock_ = 0.0;
    float shakeAmplitude_ = 0.0f;
};

}  // namespace platform
