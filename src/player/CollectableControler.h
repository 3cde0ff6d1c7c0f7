#pragma once

#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"

namespace platform {
class Collider;
class VirtualCamera;
}  // namespace platform

// The pile of materials on the player's back. Walking over a material picks it up (at most one
// every 0.15 s); standing in a craft station that takes materials hands the top one over (at most
// one every 0.1 s), and it flies to the station. The gameplay camera pulls back a step per item
// between the heights 12.4 and 17 (one step may overshoot a bound; the next snaps back to it).
class CollectableControler : public platform::Behaviour {
public:
    platform::Handle<platform::Transform> pos;
    float offset = 0.5f;
    std::vector<platform::Handle<platform::SceneObject>> collectables;
    int counter = 0;
    bool check = true;

    static constexpr float kPickUpPause = 0.15f;
    static constexpr float kHandOverPause = 0.1f;
    static constexpr float kCameraLow = 12.4f;
    static constexpr float kCameraHigh = 17.0f;
    static constexpr float kCameraBack = -6.47f;

    void OnTriggerStay(platform::Collider& other) override;

    void AddObjToStack(platform::SceneObject& go);
    void RemoveObjFromStack(platform::Transform& target);
    void FixCam(int multi);
    void FixTween(float Amout);
    void ActivateCheck() { check = true; }

    // Items carried: those settled on the stack.
    int Carried() const { return counter; }

private:
    void Restack();
    platform::VirtualCamera* GameplayCamera() const;
};
