/*
 * Turns game events into camera switches. Each switch is requested through
 * EventRunner::ChangeCamera, and ChangeCamera here, listening for ChangeCam, activates the chosen
 * camera. The opening, upgrade and wagon moves are delayed calls that set the brain's blend time
 * and then ask for the next camera. beenwhile holds back the upgrade and wagon moves until the
 * opening is over.
 */
#include "cameras/VcamController.h"

#include <string>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "framework/events/IntArgs.h"
#include "framework/events/Listener.h"
#include "levelflow/MenuManager.h"
#include "platform/base/Log.h"
#include "platform/cameras/Camera.h"
#include "platform/input/Input.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/tweens/Tweens.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventRunner;
using Orbek::Managers::Events::Listener;

void VcamController::OnStart() {
    // The delayed call captures a handle and not `this`, and checks it when it fires, since the
    // controller may be gone by then.
    platform::Handle<VcamController> self = this;
    platform::Tweens::DelayedCall(*this, kBeenWhileAfter, [self] {
        if (VcamController* c = self.Get()) c->beenwhile = true;
    });
}

void VcamController::OnUpdate() {
    if (platform::Input::KeyPressed(platform::KeyCode::L)) EventRunner::LevelFail();
}

void VcamController::OnSceneLoadComplete() {
    // The brain sits on the main camera of the manager scene, which a level cannot refer to.
    if (!CamBrain) {
        if (platform::Camera* camera = platform::Camera::Main())
            CamBrain = camera->GetComponent<platform::CameraBrain>();
    }
    MainManager* main = MainManager::Existing();
    if (auto* bus = main ? main->EventManager() : nullptr) {
        bus->Register(EventTypes::ChangeCam, Listener::Of<&VcamController::ChangeCamera>(this), true);
        bus->Register(EventTypes::FinishTriggered, Listener::Of<&VcamController::FinCam>(this), true);
        bus->Register(EventTypes::UpgradeCam, Listener::Of<&VcamController::UpgradeCam>(this), true);
        bus->Register(EventTypes::WagonCam, Listener::Of<&VcamController::WagonCam>(this), true);
    }
    platform::Handle<VcamController> self = this;
    // Runs the end of the opening. beenwhile is set here as well as by the timer from OnStart;
    // whichever fires first lets the upgrade and wagon moves through.
    platform::Tweens::DelayedCall(*this, kOpeningSwitchAfter, [self] {
        VcamController* c = self.Get();
        if (!c) return;
        c->beenwhile = true;
        c->ShowTutorial();
        EventRunner::ChangeCamera(1);
    });
}

void VcamController::ShowTutorial() {
    MainManager* main = MainManager::Existing();
    Orbek::Managers::MenuManager* menu = main ? main->MenuManager() : nullptr;
    if (platform::SceneObject* tutorial = menu ? menu->tutorial.Get() : nullptr) tutorial->SetActive(true);
}

void VcamController::SetBlend(float seconds) {
    if (platform::CameraBrain* brain = CamBrain.Get()) brain->SetDefaultBlendTime(seconds);
}

void VcamController::ChangeCamera(EventArgs* args) {
    // The cast gives null for missing arguments and for arguments of another type, so both end in
    // the error below.
    auto* index = dynamic_cast<Orbek::Managers::Events::IntArgs*>(args);
    if (!index) {
        platform::Log::Error("VcamController: ChangeCam without a camera number; the camera stays");
        return;
    }
    // Checked before any camera is switched off, so a bad number leaves the current view as it
    // was.
    if (index->value < 0 || index->value >= static_cast<int>(Vcams.size())) {
        platform::Log::Error("VcamController: no camera " + std::to_string(index->value) + " of " +
                             std::to_string(Vcams.size()) + "; the camera stays");
        return;
    }
    // All cameras go off before the chosen one goes on, so two are not left active together.
    for (const auto& cam : Vcams) {
        if (platform::VirtualCamera* c = cam.Get()) c->gameObject().SetActive(false);
    }
    if (platform::VirtualCamera* live = Vcams[static_cast<std::size_t>(index->value)].Get()) {
        live->gameObject().SetActive(true);
    }
}

void VcamController::FinCam(EventArgs*) { EventRunner::ChangeCamera(3); }

// Half a second after the event it blends to camera 2 in 0.35 s, and at 1.0 s it starts back to
// camera 1 with a 1 s blend. That leaves about 0.15 s of rest on camera 2.
void VcamController::UpgradeCam(EventArgs*) {
    if (!beenwhile) return;
    platform::Handle<VcamController> self = this;
    platform::Tweens::DelayedCall(*this, 0.5f, [self] {
        if (VcamController* c = self.Get()) c->SetBlend(0.35f);
        EventRunner::ChangeCamera(2);
    });
    platform::Tweens::DelayedCall(*this, 1.0f, [self] {
        if (VcamController* c = self.Get()) c->SetBlend(1.0f);
        EventRunner::ChangeCamera(1);
    });
}

void VcamController::WagonCam(EventArgs*) {
    if (!beenwhile) return;
    // Set before the switch, so that the blend to camera 4 already uses the short time. It takes
    // 0.35 s of the 0.6 s wait, and the slower blend back follows.
    SetBlend(0.35f);
    EventRunner::ChangeCamera(4);
    platform::Handle<VcamController> self = this;
    platform::Tweens::DelayedCall(*this, 0.6f, [self] {
        if (VcamController* c = self.Get()) c->SetBlend(1.0f);
        EventRunner::ChangeCamera(1);
    });
}

void VcamController::DirectStart() {
    // Must come first: a pending opening call would otherwise switch the camera again later. It
    // also cancels the timer that sets beenwhile, which is why the flag is set by hand below.
    platform::Tweens::KillAll(*this);
    ShowTutorial();
    EventRunner::ChangeCamera(1);
    beenwhile = true;
}

STRONDEL_REGISTER(VcamController, "VcamController", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("CamBrain", &VcamController::CamBrain)
    .Field("Vcams", &VcamController::Vcams)
    .Method("DirectStart", &VcamController::DirectStart);
