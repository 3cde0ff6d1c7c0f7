/*
 * Counts the materials handed to a station and, once there are enough, shows its model, turns its
 * colliders solid and closes its halo shortly after. Build is the common end of three paths: the
 * completing material, a direct unlock and a stored state found on Load. Turret stations also
 * follow the save events and keep their built state as 0 or 1 under their own key. Activating
 * objects and raising events can run other code that destroys the station, so a handle to it is
 * tested after such calls.
 */
#include "train/CraftController.h"

#include <cstdint>
#include <string>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "framework/events/Listener.h"
#include "platform/physics/Collider.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/rendering/WorldLabel.h"
#include "platform/store/Prefs.h"
#include "train/SnapshotGate.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventRunner;
using Orbek::Managers::Events::Listener;

void CraftController::OnStart() {
    // A rail station may carry a count label too; only turret stations keep a stored state.
    ShowCount();
    if (!turret) return;
    if (auto* bus = MainManager::ExistingBus()) {
        bus->Register(EventTypes::Save, Listener::Of<&CraftController::SavePos>(this), true);
        bus->Register(EventTypes::Load, Listener::Of<&CraftController::LoadPos>(this), true);
        bus->Register(EventTypes::DeleteSave, Listener::Of<&CraftController::DeleteSave>(this), true);
    }
}

void CraftController::ShowCount() {
    if (platform::WorldLabel* label = ReqiredText.Get())
        label->SetText(std::to_string(counter) + "/" + std::to_string(required));
}

void CraftController::AddMaterial() {
    const platform::Handle<CraftController> self(this);
    // Stops at the largest int, because signed overflow is undefined behaviour.
    if (counter < INT32_MAX) ++counter;
    ShowCount();
    if (!turret) {
        // Raised for every material a rail station gets, the completing one included, and before
        // the station itself is built.
        EventRunner::ConstruckRail();
        if (!self) return;
    }
    // With `required` at 3, the third material builds the station; a fourth would still raise the
    // count to 4, but `unlocked` stops a second build.
    if (counter >= required && !unlocked) {
        Build();
        if (!self) return;
        HideLabel();
        if (!self) return;
        const platform::Handle<CraftController> held(this);
        CallAfter(turret ? kTurretHaloDelay : kRailHaloDelay, "CloseHalo", [held] {
            if (CraftController* c = held.Get()) c->CloseHalo();
        });
    }
}

void CraftController::Build() {
    const platform::Handle<CraftController> self(this);
    if (platform::SceneObject* shown = UnlockObj.Get()) shown->SetActive(true);
    if (!self) return;
    // A solid station ends its overlap with the train, which then rolls on.
    for (platform::Collider* collider : gameObject().GetComponents<platform::Collider>()) collider->isTrigger = false;
    // The counter is left as it was, so after a restore `unlocked` and not the count tells whether
    // the station is built.
    unlocked = true;
}

void CraftController::HideLabel() {
    if (platform::WorldLabel* label = ReqiredText.Get()) label->gameObject().SetActive(false);
}

void CraftController::DirectUnlock() {
    const platform::Handle<CraftController> self(this);
    Build();
    if (!self) return;
    HideLabel();
    // A turret station unlocked this way schedules no halo closing; LoadPos sets its own timer
    // after building.
    if (!self || turret) return;
    CallAfter(kRailHaloDelay, "CloseHalo", [self] {
        if (CraftController* c = self.Get()) c->CloseHalo();
    });
}

void CraftController::OpenHalo() {
    if (platform::SceneObject* halo = HaloModel.Get()) halo->SetActive(true);
}

void CraftController::CloseHalo() {
    if (platform::SceneObject* halo = HaloModel.Get()) halo->SetActive(false);
}

void CraftController::SavePos(EventArgs*) {
    platform::Prefs* prefs = platform::Prefs::Current();
    if (!prefs || Name.empty() || !SnapshotGate::MayWrite(*this)) return;
    // An unbuilt station writes 0 and so replaces a 1 left from an earlier save.
    prefs->SetInt(Name, unlocked ? 1 : 0);
}

void CraftController::LoadPos(EventArgs*) {
    const platform::Prefs* prefs = platform::Prefs::Current();
    // A missing key reads as 0, so the station stays unbuilt; a value other than 1 is treated the
    // same way.
    if (!prefs || Name.empty() || prefs->GetInt(Name, 0) != 1) return;
    const platform::Handle<CraftController> self(this);
    Build();
    if (!self) return;
    HideLabel();
    if (!self) return;
    CallAfter(kTurretHaloDelay, "CloseHalo", [self] {
        if (CraftController* c = self.Get()) c->CloseHalo();
    });
}

void CraftController::DeleteSave(EventArgs*) {
    if (platform::Prefs* prefs = platform::Prefs::Current(); prefs && !Name.empty()) prefs->DeleteKey(Name);
}

STRONDEL_REGISTER(CraftController, "CraftController", platform::TypeKind::Component)
    .Field("counter", &CraftController::counter)
    .Field("required", &CraftController::required)
    .Field("UnlockObj", &CraftController::UnlockObj)
    .Field("turret", &CraftController::turret)
    .Field("craftable", &CraftController::craftable)
    .Field("ReqiredText", &CraftController::ReqiredText)
    .Field("HaloModel", &CraftController::HaloModel)
    .Field("Name", &CraftController::Name)
    .Method("AddMaterial", &CraftController::AddMaterial)
    .Method("DirectUnlock", &CraftController::DirectUnlock)
    .Method("OpenHalo", &CraftController::OpenHalo)
    .Method("CloseHalo", &CraftController::CloseHalo);
