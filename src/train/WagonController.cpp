/*
 * Seats fighters by one counter that is both the number of seats taken and the index of the next:
 * at 2, the next fighter gets ShootPoses[2] and the gun at SideShooter[2]. SetPosition checks the
 * seat, parents the fighter to the wagon, glides it into place and hands its animator to the gun.
 * Nothing here lowers the counter.
 */
#include "train/WagonController.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/presentation/Animator.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/tweens/Tweens.h"
#include "train/ISeatedGun.h"

namespace {

// Accepts the gun component itself or another component on the same object, taking the first that
// implements the interface; null when none does.
ISeatedGun* GunOn(platform::Component* marker) {
    if (!marker) return nullptr;
    if (auto* gun = dynamic_cast<ISeatedGun*>(marker)) return gun;
    for (const auto& component : marker->gameObject().components()) {
        if (auto* gun = dynamic_cast<ISeatedGun*>(component.get())) return gun;
    }
    return nullptr;
}

}  // namespace

int WagonController::FreeSeats() const {
    const int seats = static_cast<int>(ShootPoses.size());
    return counter < seats ? seats - counter : 0;
}

bool WagonController::SetPosition(platform::SceneObject& go) {
    if (counter < 0 || counter >= static_cast<int>(ShootPoses.size()) ||
        !ShootPoses[static_cast<std::size_t>(counter)]) {
        platform::Log::Info("WagonController: no free seat for " + go.GetName() + "; it stays where it is");
        return false;
    }
    const std::size_t seatIndex = static_cast<std::size_t>(counter);
    const platform::Handle<platform::SceneObject> fighter(go);
    const platform::Handle<WagonController> self(this);
    // Parented before the tweens, which work in local space; a seat's local pose fits only if the
    // seat shares the wagon as its parent.
    go.transform().SetParent(&transform(), true);
    // Parenting may run code that destroys either object; the seat is then not counted as taken.
    if (!self || !fighter) return false;
    const platform::Transform* seat = ShootPoses[seatIndex].Get();
    if (seat) {
        platform::Tweens::LocalMove(fighter->transform(), seat->localPosition(), kSeatTime);
        platform::Tweens::LocalRotate(fighter->transform(), seat->localEulerAngles(), kSeatTime);
    }
    ++counter;
    if (seatIndex < SideShooter.size()) {
        if (ISeatedGun* gun = GunOn(SideShooter[seatIndex].Get())) {
            platform::Animator* pilot = fighter->GetComponentInChildren<platform::Animator>();
            // A fighter without an animator still mans the gun, with an empty handle.
            gun->Man(pilot ? platform::Handle<platform::Animator>(pilot) : platform::Handle<platform::Animator>());
        }
    }
    return true;
}

STRONDEL_REGISTER(WagonController, "WagonController", platform::TypeKind::Component)
    .Field("ShootPoses", &WagonController::ShootPoses)
    .Field("SideShooter", &WagonController::SideShooter)
    .Field("counter", &WagonController::counter);
