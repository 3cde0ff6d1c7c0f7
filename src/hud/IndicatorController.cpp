/*
 * Points an arrow at the train, switches the nearby hints and buttons by distance, and runs a
 * chain of timed blinks. The late update does the turning and switching from the train's position
 * and the turret flag. The turret events set that flag and also stop or restart the blinks. Each
 * blink schedules the next, so cancelling the pending one halts the chain until something
 * schedules again.
 */
#include "hud/IndicatorController.h"

#include <glm/geometric.hpp>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "levelflow/GamePanel.h"
#include "levelflow/MenuManager.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/scenes/SceneManager.h"

namespace Orbek::Strondel {

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::Listener;

namespace {

// One name shared by scheduling and cancelling, so that either finds the pending blink.
constexpr const char* kIndicate = "Indicate";

// Skips an empty handle and an object already in the wanted state, as it is called every frame.
void Show(const platform::Handle<platform::SceneObject>& object, bool shown) {
    if (platform::SceneObject* o = object.Get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

void IndicatorController::OnStart() { ScheduleIndicate(30.0f); }

void IndicatorController::OnSceneLoadComplete() {
    MainManager* main = MainManager::Existing();
    auto* bus = main ? main->EventManager() : nullptr;
    if (!bus) {
        platform::Log::Error("IndicatorController " + gameObject().GetName() +
                             ": no event bus; turret mode is not followed");
        return;
    }
    bus->Register(EventTypes::TurretModeActivated, Listener::Of<&IndicatorController::TurretOn>(this), true);
    bus->Register(EventTypes::TurretModeDeactivated, Listener::Of<&IndicatorController::TurretOff>(this), true);
}

void IndicatorController::ScheduleIndicate(float seconds) {
    CancelCalls(kIndicate);
    // The call holds a handle rather than a bare pointer, so it does nothing if the controller is
    // gone by then.
    CallAfter(seconds, kIndicate, [self = platform::Handle<IndicatorController>(this)] {
        if (IndicatorController* c = self.Get()) c->Indicate();
    });
}

void IndicatorController::Indicate() {
    // Set even without an animator; TurretOff reads it to choose the next delay.
    indicated = true;
    if (platform::Animator* animator = indicate.Get()) animator->SetTrigger("Blink");
    // The integer range leaves out its upper end, so the longest wait is 179 s.
    ScheduleIndicate(static_cast<float>(platform::Random::Range(90, 180)));
}

void IndicatorController::TurretOn(Orbek::Managers::Events::EventArgs*) {
    turret = true;
    CancelCalls(kIndicate);
}

void IndicatorController::TurretOff(Orbek::Managers::Events::EventArgs*) {
    turret = false;
    ScheduleIndicate(indicated ? static_cast<float>(platform::Random::Range(60, 180)) : 30.0f);
}

void IndicatorController::OnLateUpdate() {
    // An authored or already found Train skips the search. Real time keeps the search going while
    // game time is paused.
    if (!Train && !TrainTag.empty() && platform::Time::RealTime() >= nextTrainLookup_) {
        nextTrainLookup_ = platform::Time::RealTime() + 0.5f;
        platform::Engine* engine = platform::Engine::Current();
        if (platform::SceneObject* found = engine ? engine->scenes().FindWithTag(TrainTag) : nullptr) {
            Train = &found->transform();
        }
    }
    const platform::Transform* train = Train.Get();
    if (!train) return;
    platform::Transform& self = transform();
    self.LookAt(*train);
    // LookAt also tilts towards a train that is higher or lower; keeping only the y angle leaves
    // the arrow level.
    self.SetEulerAngles({0.0f, self.eulerAngles().y, 0.0f});
    // Measured in all three axes, so height counts: an offset of (0, 3, 4) is 5 units and
    // therefore far.
    const float d = glm::distance(self.position(), train->position());
    MainManager* main = MainManager::Existing();
    auto* menus = main ? main->MenuManager() : nullptr;
    // The panel can be missing; the arrow and the hint are then still switched.
    Orbek::Managers::Menu::GamePanel* panel = menus ? menus->gamePanel.Get() : nullptr;
    if (d > kNearTrain) {
        Show(Sprite, true);
        Show(Onboarding, true);
        if (panel) Show(panel->TurretIn, false);
        return;
    }
    Show(Sprite, false);
    // Near the train the flag picks one of the panel's two buttons and hides the other, so
    // entering and leaving are not offered together.
    if (!turret) {
        if (panel) {
            Show(panel->TurretIn, true);
            Show(panel->SwitchButton, false);
        }
        Show(Onboarding, true);
    } else {
        if (panel) {
            Show(panel->TurretIn, false);
            Show(panel->SwitchButton, true);
        }
        Show(Onboarding, false);
    }
}

STRONDEL_REGISTER(IndicatorController, "IndicatorController", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("Train", &IndicatorController::Train)
    .Field("TrainTag", &IndicatorController::TrainTag)
    .Field("Sprite", &IndicatorController::Sprite)
    .Field("Onboarding", &IndicatorController::Onboarding)
    .Field("indicate", &IndicatorController::indicate)
    .Method("Indicate", &IndicatorController::Indicate);

}  // namespace Orbek::Strondel
