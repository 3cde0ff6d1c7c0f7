/*
 * Answers four bus events by switching the train's flame mounts, flames and level-up effect. The
 * listeners are registered once the scene has loaded, and their handlers ignore the event
 * arguments. Handles are resolved at each event, so entries that no longer resolve are skipped.
 */
#include "skills/TrainSkillController.h"

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/reflection/TypeBuilder.h"
#include "weapons/FlameController.h"

using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::Listener;

void TrainSkillController::OnSceneLoadComplete() {
    auto* bus = Orbek::Managers::MainManager::ExistingBus();
    // Without a bus nothing is registered, and the controller then reacts to no event.
    if (!bus) return;
    bus->Register(EventTypes::FlameThrowAdded, Listener::Of<&TrainSkillController::OpenThrower>(this), true);
    bus->Register(EventTypes::FlameThrowUse, Listener::Of<&TrainSkillController::OpenFlames>(this), true);
    bus->Register(EventTypes::FlameThrowStop, Listener::Of<&TrainSkillController::CloseFlames>(this), true);
    bus->Register(EventTypes::UpgradeCam, Listener::Of<&TrainSkillController::UpgradeFX>(this), true);
}

// Only ever shows the mounts; no handler here hides them again.
void TrainSkillController::OpenThrower(EventArgs*) {
    for (auto& mount : ThrowerBase) {
        if (platform::SceneObject* object = mount.Get()) object->SetActive(true);
    }
}

void TrainSkillController::OpenFlames(EventArgs*) { SetFlames(true); }

void TrainSkillController::CloseFlames(EventArgs*) { SetFlames(false); }

void TrainSkillController::SetFlames(bool on) {
    for (auto& flame : Flames) {
        // Switches the controller component rather than a scene object, so CloseFlames leaves the
        // mounts shown by OpenThrower in view.
        if (FlameController* controller = flame.Get()) controller->SetEnabled(on);
    }
}

void TrainSkillController::UpgradeFX(EventArgs*) {
    // An unset effect is simply not played.
    if (platform::ParticleSystem* fx = levelupFX.Get()) fx->Play();
}

STRONDEL_REGISTER(TrainSkillController, "TrainSkillController", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("ThrowerBase", &TrainSkillController::ThrowerBase)
    .Field("Flames", &TrainSkillController::Flames)
    .Field("levelupFX", &TrainSkillController::levelupFX);
