#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"

namespace platform {
class Animator;
class Collider;
class MeshRenderer;
class NavMeshAgent;
class ParticleSystem;
}  // namespace platform

// A fighter waiting on the way. Touched by the player it turns cyan, walks to the train and
// takes the next wagon seat, manning that seat's side gun. In the player's very first level (no
// level won yet) it is seated at once, 0.8 s after the touch, with a short camera move to the
// wagon. A fighter that reaches the train's "WagonCheck" volume untouched walks to it too.
class FighterPalController : public platform::Behaviour {
public:
    platform::Handle<platform::MeshRenderer> bodymat;
    // Holds the WagonController; also where the fighter walks.
    platform::Handle<platform::Transform> trainpos;
    platform::Handle<platform::ParticleSystem> ChangeFx;
    bool rescued = false;
    bool triggered = false;
    platform::Handle<platform::SceneObject> Player;
    platform::Handle<platform::Animator> anim;
    platform::Handle<platform::NavMeshAgent> nvma;
    platform::Handle<platform::SceneObject> Typing;

    static constexpr float kColourTime = 5.0f;
    static constexpr float kFirstLevelSeatDelay = 0.8f;

    void OnStart() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void MoveToTrain();

private:
    void RescueEffects(platform::SceneObject& toucher);
    void JoinTrain();
    void Seat();
    void StopWalking();
};
