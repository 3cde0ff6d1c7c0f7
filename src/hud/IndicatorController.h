#pragma once

#include <string>

#include "framework/boot/QoMonoBehaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/presentation/Animator.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

namespace Orbek::Strondel {

// Keeps the player pointed at the train. Carried with the player, it turns (about the vertical
// only) to face the train every frame. More than 4 units away it shows the arrow and the
// onboarding hint and hides the game panel's turret-entry button; at 4 units or less it hides the
// arrow and shows the entry button and the hint, or, in turret mode, the leave button alone.
//
// The arrow blinks ("Blink" on `indicate`) 30 s after the start, then every 90 to 179 s; turret
// mode cancels the pending blink and leaving it schedules the next in 60 to 179 s (30 s if it
// never blinked). A blink pending when a new one is scheduled is cancelled first, so there is
// never more than one.
class IndicatorController : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    platform::Handle<platform::Transform> Train;
    // Used while Train is not authored (a controller in the manager scene): the object with this
    // tag, looked for twice a second until there is one.
    std::string TrainTag = "Train";
    platform::Handle<platform::SceneObject> Sprite;
    platform::Handle<platform::SceneObject> Onboarding;
    platform::Handle<platform::Animator> indicate;
    bool turret = false;
    bool indicated = false;

    static constexpr float kNearTrain = 4.0f;

    void OnStart() override;
    void OnSceneLoadComplete() override;
    void OnLateUpdate() override;
    void Indicate();
    void TurretOn(Orbek::Managers::Events::EventArgs* args);
    void TurretOff(Orbek::Managers::Events::EventArgs* args);

private:
    void ScheduleIndicate(float seconds);
    float nextTrainLookup_ = 0.0f;
};

}  // namespace Orbek::Strondel
