/*
 * Runs a scan that queues its own successor: detectorsignal collects the enemies in range, starts
 * a turn towards one of them and schedules the next scan, and the end of the turn calls fire.
 * SetArgs starts the scan for a placement and schedules the turret's retirement after the record's
 * duration. The scheduled callbacks hold handles, so one that outlives the turret does nothing.
 */
#include "weapons/AreaTurret.h"

#include "framework/events/EventManager.h"
#include "framework/timers/Delayer.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/tweens/Tweens.h"
#include "pooling/PoolingManager.h"
#include "weapons/TurretPlacement.h"
#include "weapons/WeaponHits.h"

using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::Listener;
using Orbek::Utility::Delayer;

// Keeps the scale the object woke with, which SetArgs hands to TurretPlacement::Begin at each
// placement.
void AreaTurret::OnAwake() { defautScale = transform().localScale(); }

void AreaTurret::OnStart() {
    if (auto* bus = WeaponHits::Bus()) {
        bus->Register(EventTypes::TurretUpgrade, Listener::Of<&AreaTurret::Upgrade>(this), true);
    }
    detectorsignal();
}

void AreaTurret::OnDisable() { StopOwnWork(); }

void AreaTurret::StopOwnWork() { TurretPlacement::StopWork(*this, delays_); }

void AreaTurret::Upgrade(EventArgs*) {
    // Sets the counter to the active model's barrel count. With the same model, fire wraps that to
    // 0, so the next shot leaves the first barrel.
    if (NuzzleHolder* model = activenuzzle.Get()) counter = static_cast<std::int32_t>(model->Nuzzles.size());
}

void AreaTurret::detectorsignal() {
    Targets.clear();
    platform::Physics::OverlapSphereWithTag(transform().position(), DetectionRadius, "Enemy", found_);
    for (const auto& collider : found_) {
        // The turret's own object is left out, in case its collider carries the tag too.
        if (collider && &collider->gameObject() != &gameObject()) Targets.emplace_back(collider->gameObject());
    }
    platform::Handle<AreaTurret> self(*this);
    if (!Targets.empty()) {
        const int pick = platform::Random::Range(0, static_cast<int>(Targets.size()));
        if (platform::SceneObject* target = Targets[static_cast<std::size_t>(pick)].Get()) {
            const glm::vec3 at = target->transform().position();
            // The aim point has a fixed height of 1, whatever the enemy's own height. The turn
            // takes half of firerate, 0.2 s at the default 0.4, and the shot waits for its end.
            platform::Tweens::LookAt(transform(), glm::vec3(at.x, 1.0f, at.z), firerate * 0.5f)
                .BindTo(*this)
                .OnComplete([self] {
                    if (self) self->fire();
                });
        }
    } else if (!gameObject().activeSelf()) {
        // A deactivated turret with no target ends the loop here instead of queuing another scan.
        return;
    }
    Delayer::Delay(
        *this, 1.0f,
        [self] {
            if (self) self->detectorsignal();
        },
        &delays_);
}

void AreaTurret::fire() {
    NuzzleHolder* model = activenuzzle.Get();
    const std::int32_t barrels = model ? static_cast<std::int32_t>(model->Nuzzles.size()) : 0;
    // The active model may have fewer barrels than when the counter was last set, so it is brought
    // back into range before it serves as an index.
    if (counter >= barrels) counter = 0;
    if (!gameObject().activeInHierarchy() || barrels == 0) return;
    platform::ParticleSystem* muzzle = model->Nuzzles[static_cast<std::size_t>(counter)].Get();
    // Advances before the muzzle is checked, so an empty barrel handle costs one shot and does not
    // block the cycle; three barrels go 0, 1, 2, 0.
    counter = (counter + 1) % barrels;
    if (!muzzle) return;
    muzzle->Play();
    // Cleared first, so that without a pool it does not go on naming the previous shot.
    TempBomb = platform::Handle<platform::SceneObject>{};
    if (auto* pools = WeaponHits::Pools()) {
        TempBomb = pools->GetGameObjectById(PoolID::AutoBullet, muzzle->transform().position(),
                                            muzzle->transform().rotation());
    }
}

void AreaTurret::SetArgs(SkillArgument* Arg) {
    const ActiveSkillSpawnEventArgs* record = TurretPlacement::Begin(*this, Arg, "AreaTurret", defautScale, delays_);
    // Without a record nothing is scheduled and the previous arguments stay as they were.
    if (!record) return;
    incomingArgs = *record;
    detectorsignal();
    TurretPlacement::RetireAfter(*this, incomingArgs->duration, delays_);
}

STRONDEL_REGISTER(AreaTurret, "AreaTurret", platform::TypeKind::Component)
    .Field("activenuzzle", &AreaTurret::activenuzzle)
    .Field("firerate", &AreaTurret::firerate);
