#pragma once

#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Transform.h"

// A self-contained camera rig: after all updates the camera glides (critically damped) to the
// anchor of its mode and looks at its target, its up axis following `rollTo`'s; Shake() jitters
// it about where it stands for half a second. While the player's screen-shake setting is off it
// does not shake, and turning the setting off ends a shake under way.
class ChaseCam : public platform::Behaviour {
public:
    platform::Handle<platform::Transform> lookAt;
    std::vector<platform::Handle<platform::Transform>> moveTo;
    platform::Handle<platform::Transform> rollTo;
    float chaseTime = 0.5f;
    float shakeDuration = 0.5f;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;
    glm::vec3 shakeMoveTo{0.0f};
    glm::vec3 mVelocity{0.0f};
    glm::vec3 mRollVelocity{0.0f};
    int cameraMode = 0;
    float chaseTimeReserve = 0.5f;

    void OnAwake() override;
    void OnLateUpdate() override;

    void SetCameraMode(int cMode);
    void DisableRotation();
    void EnableRotation();
    void Finish();
    void Shake();

    // Critically damped smoothing of `current` towards `target` (the usual game-engine form).
    static glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                                float smoothTime, float deltaTime);

private:
    platform::Transform* Anchor() const;
};
