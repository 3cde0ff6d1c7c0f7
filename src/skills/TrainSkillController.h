#pragma once

#include <vector>

#include "framework/boot/QoMonoBehaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/presentation/ParticleSystem.h"

namespace Orbek::Managers::Events {
class EventArgs;
}
class FlameController;

// The train's side of the skills: it shows the flame-thrower mounts once the skill is gained,
// burns the flames only while a flame-thrower cast runs, and plays the level-up effect when a
// skill choice moves the camera to the train.
class TrainSkillController : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    std::vector<platform::Handle<platform::SceneObject>> ThrowerBase;
    std::vector<platform::Handle<FlameController>> Flames;
    platform::Handle<platform::ParticleSystem> levelupFX;

    void OnSceneLoadComplete() override;

    void OpenThrower(Orbek::Managers::Events::EventArgs* args);
    void OpenFlames(Orbek::Managers::Events::EventArgs* args);
    void CloseFlames(Orbek::Managers::Events::EventArgs* args);
    void UpgradeFX(Orbek::Managers::Events::EventArgs* args);

private:
    void SetFlames(bool on);
};
