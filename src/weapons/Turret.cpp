/*
 * Runs a turret as a cycle in which each step schedules the next: detectorsignal scans and turns
 * towards the enemies' centre, fire shoots one barrel when the turn ends, and a delay leads back
 * to the scan. Without a target, a usable rate or activation, it keeps scanning and does not
 * shoot. Upgrade swaps the model whose barrels fire uses. Callbacks check a handle first because
 * the turret may be gone when they run.
 */
#include "weapons/Turret.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "framework/events/EventManager.h"
#include "framework/timers/Delayer.h"
#include "platform/base/Log.h"
#include "platform/physics/Physics.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/tweens/Tweens.h"
#include "pooling/PoolingManager.h"
#include "skills/ISpawnProjectile.h"
#include "weapons/TargetCentre.h"
#include "weapons/TurretPlacement.h"
#include "weapons/WeaponHits.h"

using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::Listener;
using Orbek::Utility::Delayer;

namespace {
// The pause before the next scan when the rate cannot give one.
constexpr float kFallbackScan = 1.0f;
}  // namespace

// Taken at awake, before a placement can change the scale, since SetArgs hands it to each
// placement as the normal size.
void Turret::OnAwake() { defautScale = transform().localScale(); }

void Turret::OnStart() {
    if (auto* bus = WeaponHits::Bus())
        bus->Register(EventTypes::TurretUpgrade, Listener::Of<&Turret::Upgrade>(this), true);
    detectorsignal();
    activenuzzle = ModelForLevel();
}

void Turret::OnDisable() { StopOwnWork(); }

void Turret::StopOwnWork() { TurretPlacement::StopWork(*this, delays_); }

// Returns 0 for a missing property and for a zero, negative, NaN or infinite value, so callers
// need only test for above 0 before dividing. The warning is logged once per turret because this
// runs on every cycle.
float Turret::Rate() {
    const float rate = TurretPassive ? TurretPassive->GetValue() : 0.0f;
    // Written as a negation so that NaN, which fails every comparison, is caught too.
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        if (!loggedRate_) {
            platform::Log::Warning("Turret: " + gameObject().GetName() + " has no positive fire rate; it only scans");
            loggedRate_ = true;
        }
        return 0.0f;
    }
    return rate;
}

NuzzleHolder* Turret::ModelForLevel() {
    if (Models.empty()) return nullptr;
    const int level = TurretPassive ? TurretPassive->Level : 0;
    // With 3 models, level 1 picks index 1, level 7 stays at index 2 and level -1 becomes index 0.
    const std::size_t index = std::min(static_cast<std::size_t>(std::max(level, 0)), Models.size() - 1);
    return Models[index].Get();
}

// Activate is what lets detectorsignal go on to aim and fire; until it is set the turret only
// scans.
void Turret::Man(platform::Handle<platform::Animator> pilot) {
    Pilot = pilot;
    Activate = true;
}

void Turret::Upgrade(EventArgs*) {
    for (auto& model : Models) {
        if (model) model->gameObject().SetActive(false);
    }
    NuzzleHolder* model = ModelForLevel();
    activenuzzle = model;
    if (!model) return;
    model->gameObject().SetActive(true);
    // One past the last barrel on purpose of the wrap in fire: with 3 barrels, 3 becomes 0 and the
    // new model starts at its first barrel.
    counter = static_cast<std::int32_t>(model->Nuzzles.size());
}

// Duplicates are kept, so an object with two colliders in found_ weighs twice in the centre.
void Turret::GetEnemyList(const glm::vec3& center, float radius) {
    platform::Physics::OverlapSphereWithTag(center, radius, "Enemy", found_);
    for (const auto& collider : found_) {
        if (!collider) continue;
        platform::SceneObject& object = collider->gameObject();
        if (&object == &gameObject()) continue;
        signalBack(object);
    }
}

void Turret::signalBack(platform::SceneObject& go) { Targets.emplace_back(go); }

// Zero stands for no target, and detectorsignal tests for it before aiming.
glm::vec3 Turret::calculateMedium() const { return TargetCentre::Of(Targets, glm::vec3(0.0f)); }

void Turret::detectorsignal() {
    Targets.clear();
    const glm::vec3 centre = Detectionpos ? Detectionpos->position() : transform().position();
    GetEnemyList(centre, DetectionRadius);
    platform::Handle<Turret> self(*this);
    auto again = [self] {
        if (self) self->detectorsignal();
    };
    if (Targets.empty()) {
        // An inactive turret lets the cycle end here instead of scheduling another scan.
        if (!gameObject().activeSelf()) return;
        platform::Tweens::DelayedCall(*this, kFallbackScan, again);
        return;
    }
    targetMedium = calculateMedium();
    const float rate = Rate();
    if (rate > 0.0f && glm::dot(targetMedium, targetMedium) >= 1e-10f && Activate) {
        // The turn takes half a firing interval and fire then waits a whole one: at rate 2 that is
        // 0.25 s plus 0.5 s, or about 0.75 s per shot.
        platform::Tweens::LookAt(transform(), targetMedium, 0.5f / rate).BindTo(*this).OnComplete([self] {
            if (self) self->fire();
        });
        return;
    }
    // Enemies are near but the turret may not shoot, so it looks again at its firing pace, or
    // after the fallback pause without a rate.
    platform::Tweens::DelayedCall(*this, rate > 0.0f ? 1.0f / rate : kFallbackScan, again);
}

void Turret::fire() {
    NuzzleHolder* model = activenuzzle.Get();
    const std::int32_t barrels = model ? static_cast<std::int32_t>(model->Nuzzles.size()) : 0;
    // The model may have changed since the last shot, so the index is brought back into range
    // before use.
    if (counter >= barrels) counter = 0;
    if (!gameObject().activeInHierarchy()) return;
    const float rate = Rate();
    platform::Handle<Turret> self(*this);
    auto scanLater = [this, self, rate] {
        // The handle is tested first, since the captured this must not be touched once the turret
        // is gone.
        if (!self || !gameObject().activeInHierarchy()) return;
        Delayer::Delay(
            *this, rate > 0.0f ? 1.0f / rate : kFallbackScan,
            [self] {
                if (self) self->detectorsignal();
            },
            &delays_);
    };
    platform::ParticleSystem* muzzle = barrels > 0 ? model->Nuzzles[static_cast<std::size_t>(counter)].Get() : nullptr;
    if (!muzzle) {
        // A model without barrels (or a missing flash) cannot shoot; the scans go on.
        scanLater();
        return;
    }
    muzzle->Play();
    TempBomb = platform::Handle<platform::SceneObject>{};
    platform::SceneObject* bullet = nullptr;
    if (auto* pools = WeaponHits::Pools()) {
        bullet =
            pools->GetGameObjectById(PoolID::AutoBullet, muzzle->transform().position(), muzzle->transform().rotation())
                .Get();
    }
    // The bullet's own callbacks ran inside the pool's hand-out; they may have taken anything away.
    if (!self) return;
    TempBomb = bullet;
    // A muzzle was found, so barrels is at least 1 here; two barrels alternate 0, 1, 0.
    counter = (counter + 1) % barrels;
    if (bullet) {
        if (auto* projectile = bullet->GetComponent<ISpawnProjectile>()) {
            const glm::vec3 offset = targetMedium - transform().position();
            const float length = glm::length(offset);
            // A target at the turret's own position has no direction, so zero is passed instead of
            // dividing by almost nothing.
            const glm::vec3 direction = length >= 1e-5f ? offset / length : glm::vec3(0.0f);
            // The record is null for a turret that was never given one through SetArgs.
            projectile->SetArgs(incomingArgs ? &*incomingArgs : nullptr, direction, targetMedium);
            if (!self) return;
        }
    }
    if (platform::Animator* pilot = Pilot.Get()) pilot->SetTrigger("Shoot");
    scanLater();
}

void Turret::SetArgs(SkillArgument* Arg) {
    const ActiveSkillSpawnEventArgs* record = TurretPlacement::Begin(*this, Arg, "Turret", defautScale, delays_);
    if (!record) return;
    // Copied, so later shots do not depend on the caller's record.
    incomingArgs = *record;
    detectorsignal();
    TurretPlacement::RetireAfter(*this, incomingArgs->duration, delays_);
}

STRONDEL_REGISTER(Turret, "Turret", platform::TypeKind::Component)
    .Field("TurretPassive", &Turret::TurretPassive)
    .Field("Pilot", &Turret::Pilot)
    .Field("Activate", &Turret::Activate)
    .Field("Models", &Turret::Models)
    .Field("Detectionpos", &Turret::Detectionpos);
