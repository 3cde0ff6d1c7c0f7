/*
 * Drives the main turret in two ways, with `_turretmode` choosing between them. Unmanned,
 * detectorsignal looks for enemies, turns the whole turret and schedules its own next run; manned,
 * OnUpdate steers the head and fires on a timer. Both end in Shoot and share the barrel counter
 * and the shown model, so a change of model has to reset the counter. OnSceneLoadComplete connects
 * the events and starts the scanning, while seating and leaving are handled by GetIn and GetOut
 * around the mode switch.
 */
#include "weapons/TurretScripts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "framework/boot/MainManager.h"
#include "framework/events/BoolArgs.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "framework/events/Listener.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/loop/Time.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/objects/Report.h"
#include "platform/physics/Physics.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/tweens/Tweens.h"
#include "play/GameParameters.h"
#include "play/InGameManager.h"
#include "player/IPlayerInputAdapter.h"
#include "pooling/PoolingManager.h"
#include "skills/IncrementingProperty.h"
#include "weapons/NuzzleHolder.h"
#include "weapons/TurretProjectile.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::BoolArgs;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::EventRunner;
using Orbek::Managers::Events::Listener;

namespace {

// An infinite vector has a length above zero, so OnUpdate's length test alone would let it
// through.
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

TurretScripts::TurretScripts() = default;
TurretScripts::~TurretScripts() = default;

IPlayerInputAdapter* TurretScripts::InputAdapter() const {
    // The handle stores a plain component, so the interface is recovered by a cast on each call;
    // an empty handle gives null.
    return dynamic_cast<IPlayerInputAdapter*>(_inputAdapter.Get());
}

bool TurretScripts::SetInputAdapter(platform::Component& adapter) {
    if (!dynamic_cast<IPlayerInputAdapter*>(&adapter)) return false;
    _inputAdapter = &adapter;
    return true;
}

float TurretScripts::Rate() const {
    IncrementingProperty* rate = FireRate.Get();
    return rate ? rate->GetValue() : 0.0f;
}

NuzzleHolder* TurretScripts::ModelForLevel() {
    if (Models.empty()) return nullptr;
    const IncrementingProperty* rate = FireRate.Get();
    const int level = rate ? rate->Level : 0;
    const int last = static_cast<int>(Models.size()) - 1;
    // The level is clamped to the list: with three models, level 5 shows model 2 and level -1
    // shows model 0. The flag limits the warning to one per turret, since this runs again on each
    // upgrade.
    if ((level < 0 || level > last) && !reportedModel_) {
        reportedModel_ = true;
        platform::Log::Warning("TurretScripts " + gameObject().GetName() + ": no model for fire-rate level " +
                               std::to_string(level) + "; showing model " + std::to_string(level < 0 ? 0 : last));
    }
    return Models[static_cast<std::size_t>(std::clamp(level, 0, last))].Get();
}

void TurretScripts::OnStart() {
    // An adapter handed over before the start is kept.
    for (const auto& component : gameObject().components()) {
        if (_inputAdapter) break;
        if (dynamic_cast<IPlayerInputAdapter*>(component.get())) _inputAdapter = component.get();
    }
    // A level loaded with the fire rate already raised shows that level's model from the start.
    ShowModel(ModelForLevel());
}

void TurretScripts::OnSceneLoadComplete() {
    if (EventManager* bus = MainManager::ExistingBus()) {
        bus->Register(EventTypes::TurretModeActivated, Listener::Of<&TurretScripts::SwitchMode>(this), true);
        // Leaving has two handlers: SwitchMode ends the manned mode and GetOut puts the player
        // down. GetOut reads `_turretmode` only in its delayed call, so it does not depend on
        // which of them runs first.
        bus->Register(EventTypes::TurretModeDeactivated, Listener::Of<&TurretScripts::SwitchMode>(this), true);
        bus->Register(EventTypes::TriggerTurretMode, Listener::Of<&TurretScripts::TriggerIn>(this), true);
        bus->Register(EventTypes::TurretModeDeactivated, Listener::Of<&TurretScripts::GetOut>(this), true);
        bus->Register(EventTypes::MainTurretUpdated, Listener::Of<&TurretScripts::Upgrade>(this), true);
    }
    shotsFired_ = 0;
    kills_ = 0;
    // Starts the scan chain. Each run schedules its successor, so a further call from elsewhere
    // would add a second chain beside this one.
    detectorsignal();
}

// With a null `model` every model is switched off and `activenuzzle` becomes empty; both firing
// methods then count zero barrels and do not shoot.
void TurretScripts::ShowModel(NuzzleHolder* model) {
    const platform::Handle<NuzzleHolder> chosen(model);
    for (const auto& each : Models) {
        if (NuzzleHolder* m = each.Get(); m && m != chosen.Get()) m->gameObject().SetActive(false);
    }
    if (NuzzleHolder* m = chosen.Get()) m->gameObject().SetActive(true);
    activenuzzle = chosen;
}

void TurretScripts::Upgrade(EventArgs*) {
    // The event's arguments are ignored and the level is read from the property now, so it must be
    // raised before the event is sent.
    ShowModel(ModelForLevel());
    // The next shot wraps to the new model's first barrel.
    const NuzzleHolder* model = activenuzzle.Get();
    counter = model ? model->BarrelCount() : 0;
}

// Adds to Targets without clearing it, which is detectorsignal's task. Nothing removes duplicates:
// an object found through two colliders is entered twice, and calculateMedium is then twice as
// likely to pick it.
void TurretScripts::GetEnemyList(const glm::vec3& center, float radius) {
    platform::Physics::OverlapSphereWithTag(center, radius, "Enemy", found_);
    for (const auto& collider : found_) {
        platform::Collider* c = collider.Get();
        if (c && &c->gameObject() != &gameObject()) signalBack(c->gameObject());
    }
}

void TurretScripts::signalBack(platform::SceneObject& enemy) { Targets.emplace_back(&enemy); }

// Averages nothing, despite its name: it picks one entry. The index relies on Range leaving out
// its upper bound, so three targets give 0, 1 or 2. The result is also null when the picked object
// no longer exists.
platform::Transform* TurretScripts::calculateMedium() const {
    if (Targets.empty()) return nullptr;
    const int pick = platform::Random::Range(0, static_cast<int>(Targets.size()));
    platform::SceneObject* target = Targets[static_cast<std::size_t>(pick)].Get();
    return target ? &target->transform() : nullptr;
}

// Schedules a single scan; the cycle goes on because detectorsignal calls this again at its end.
void TurretScripts::ScheduleScan(float seconds) {
    const platform::Handle<TurretScripts> self(this);
    platform::Tweens::DelayedCall(*this, seconds, [self] {
        if (TurretScripts* turret = self.Get()) turret->detectorsignal();
    });
}

void TurretScripts::detectorsignal() {
    Targets.clear();
    GetEnemyList(transform().position(), kScanRadius);
    const float r = Rate();
    // Checked before any division by `r`. NaN needs the isfinite test, because `NaN <= 0` is
    // false.
    if (!std::isfinite(r) || r <= 0.0f) {
        if (!reportedRate_) {
            reportedRate_ = true;
            platform::Log::Warning("TurretScripts " + gameObject().GetName() +
                                   ": the fire rate is not a positive number; the turret holds its fire");
        }
        if (gameObject().activeSelf()) ScheduleScan(kNoRateRescan);
        return;
    }
    if (!Targets.empty() && !_turretmode) {
        if (platform::Transform* target = calculateMedium()) {
            const platform::Handle<TurretScripts> self(this);
            // The turn takes half the scan interval: at r = 2 it lasts 0.5 s and the next scan
            // comes after 1 s, so the shot is fired before a new target is chosen. That makes one
            // automatic shot per second, half the manned rate.
            platform::Tweens::LookAt(transform(), target->position(), 1.0f / r)
                .SetEase(platform::Ease::Linear)
                .BindTo(*this)
                .OnComplete([self] {
                    if (TurretScripts* turret = self.Get()) turret->AdditionalFire();
                });
        }
        // Outside the target check, so that a picked enemy that has vanished costs one shot and
        // does not end the cycle.
        ScheduleScan(2.0f / r);
        return;
    }
    // Reached with no target or in turret mode. Returning without a new scan ends the chain, and
    // reactivating the object does not by itself resume it here.
    if (!gameObject().activeSelf()) return;
    ScheduleScan(2.0f / r);
}

bool TurretScripts::Shoot(int barrel, const glm::vec3& position, const glm::quat& rotation, bool detach) {
    MainManager* main = MainManager::Existing();
    Orbek::Managers::PoolingManager* pools = main ? main->PoolingManager() : nullptr;
    platform::SceneObject* bullet =
        pools ? pools->GetGameObjectById(PoolID::TurretBullet, position, rotation).Get() : nullptr;
    // Leaves before the count and the flash, so a shot without a bullet does not show up in
    // ShotsFired. The callers ignore the result and move on to the next barrel anyway.
    if (!bullet) return false;
    if (detach) {
        bullet->transform().SetParent(nullptr, true);
        bullet->transform().SetRotation(rotation);
    }
    // Set on each shot because bullets are pooled and may still name an earlier shooter; the
    // projectile reports its kills through this handle.
    if (auto* projectile = bullet->GetComponent<TurretProjectile>()) projectile->shooter = this;
    ++shotsFired_;
    if (const NuzzleHolder* model = activenuzzle.Get()) model->Flash(barrel);
    return true;
}

void TurretScripts::AdditionalFire() {
    const NuzzleHolder* model = activenuzzle.Get();
    const int barrels = model ? model->BarrelCount() : 0;
    if (barrels <= 0) {
        platform::ReportAboutOnce(reportedBarrels_, *this, platform::LogLevel::Warning,
                                  "the model in use has no barrel");
        return;
    }
    // Upgrade leaves the counter one past the last barrel. With three barrels, 3 becomes 0 here,
    // barrel 0 fires and the counter ends at 1.
    if (counter < 0 || counter >= barrels) counter = 0;
    if (const platform::Transform* muzzle = model->Muzzle(counter)) {
        // The bullet starts at the muzzle but takes the turret's rotation, since it is the
        // turret's own transform that LookAt has turned towards the enemy.
        Shoot(counter, muzzle->position(), transform().rotation(), true);
    }
    counter = (counter + 1) % barrels;
}

void TurretScripts::Fire() {
    const NuzzleHolder* model = activenuzzle.Get();
    const int barrels = model ? model->BarrelCount() : 0;
    const float r = Rate();
    // Set before the early return, so that a turret unable to fire waits instead of trying again
    // every frame. A rate of 4 gives 0.25 s; an unusable rate gives kNoRateRescan.
    fireTimer = std::isfinite(r) && r > 0.0f ? 1.0f / r : kNoRateRescan;
    if (barrels <= 0 || !(std::isfinite(r) && r > 0.0f)) return;
    if (counter < 0 || counter >= barrels) counter = 0;
    if (const platform::Transform* muzzle = model->Muzzle(counter)) {
        Shoot(counter, muzzle->position(), muzzle->rotation(), false);
    }
    // Advances even when this barrel has no muzzle, so one gap does not block the others.
    counter = (counter + 1) % barrels;
}

void TurretScripts::OnUpdate() {
    if (_turretmode) {
        IPlayerInputAdapter* input = InputAdapter();
        const GameParameters* parameters = GameParameters::TryInstance();
        // Without parameters the state counts as the welcome menu, which keeps the head from being
        // steered.
        const GameState state = parameters ? parameters->State : GameState::WelcomeMenu;
        platform::Transform* head = Turrethead.Get();
        if (input && head && (state == GameState::Playing || state == GameState::WaveWarning)) {
            const glm::vec3 direction = input->getInput() * platform::Time::DeltaTime();
            // A zero step (time stood still) or a broken input has no direction to face.
            if (Finite(direction) && glm::length(direction) > 0.0f) head->SetForward(direction);
        }
        // Firing does not look at the game state. It pauses with game time, because the timer that
        // Fire has just refilled no longer runs down.
        if (fireTimer <= 0.0f) Fire();
    }
    fireTimer -= platform::Time::DeltaTime();
}

void TurretScripts::SwitchMode(EventArgs* args) {
    auto* mode = dynamic_cast<BoolArgs*>(args);
    if (!mode) {
        platform::ReportAbout(*this, platform::LogLevel::Warning, "a turret-mode event without a BoolArgs");
        return;
    }
    // One handler serves both mode events; the value carried decides, not which event arrived.
    // Entering zeroes the timer, so the first shot comes with the next update.
    if (mode->value) {
        fireTimer = 0.0f;
        _turretmode = true;
    } else {
        fireTimer = 1.0f;
        _turretmode = false;
        if (platform::Transform* head = Turrethead.Get()) {
            platform::Tweens::LocalRotate(*head, glm::vec3(0.0f), kHeadHomeSeconds).BindTo(*this);
        }
    }
}

void TurretScripts::TriggerIn(EventArgs*) {
    // Already seated: a second press has nothing to do.
    if (_turretmode) return;
    MainManager* main = MainManager::Existing();
    Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr;
    platform::SceneObject* player = igm ? igm->playerOBJ.Get() : nullptr;
    if (!player) {
        platform::ReportAbout(*this, platform::LogLevel::Warning, "no player to seat");
        return;
    }
    // Switched on only once a player is found, so a failed attempt to sit leaves the obstacle as
    // it was.
    if (auto* obstacle = gameObject().GetComponent<platform::NavMeshObstacle>()) obstacle->SetEnabled(true);
    GetIn(player->transform());
}

void TurretScripts::GetIn(platform::Transform& refplayer) {
    const platform::Handle<TurretScripts> self(this);
    // The handlers of the events raised below may destroy the turret or the player, so both are
    // held by handles and tested again before use.
    const platform::Handle<platform::Transform> seated(&refplayer);
    // Lives on this stack frame, so a handler must not keep the pointer it receives.
    BoolArgs on(true);
    EventRunner::TurretModeActive(&on);
    if (self) EventRunner::ChangeCamera(2);
    if (!self || !seated) return;
    Player = seated;
    platform::Transform* seat = SitPos.Get();
    if (seat) {
        seated->SetParent(seat, true);
        // Once parented to the seat, moving to local zero slides the player onto the seat's
        // origin.
        platform::Tweens::LocalMove(*seated.Get(), glm::vec3(0.0f), kSitSeconds).BindTo(*this);
        platform::Tweens::LocalRotate(*seated.Get(), glm::vec3(0.0f), kSitSeconds).BindTo(*this);
    }
    // Set here as well, so that seating turns the mode on even if SwitchMode did not receive the
    // event.
    _turretmode = true;
    if (auto* collider = gameObject().GetComponent<platform::Collider>()) collider->SetEnabled(false);
}

void TurretScripts::GetOut(EventArgs*) {
    const platform::Handle<TurretScripts> self(this);
    EventRunner::ChangeCamera(1);
    if (!self) return;
    if (auto* obstacle = gameObject().GetComponent<platform::NavMeshObstacle>()) obstacle->SetEnabled(false);
    if (platform::Transform* player = Player.Get()) {
        player->SetParent(nullptr, true);
        if (const platform::Transform* dump = Dumpingpos.Get()) {
            platform::Tweens::Move(*player, dump->position(), kLeaveSeconds).BindTo(*this);
            platform::Tweens::LocalRotate(*player, dump->localEulerAngles(), kLeaveSeconds).BindTo(*this);
        }
    }
    Player = platform::Handle<platform::Transform>();
    platform::Tweens::DelayedCall(*this, kColliderBackSeconds, [self] {
        TurretScripts* turret = self.Get();
        // A player who sits down again within the half second has set `_turretmode`, and the
        // collider must then stay off.
        if (!turret || turret->_turretmode) return;
        if (auto* collider = turret->gameObject().GetComponent<platform::Collider>()) collider->SetEnabled(true);
    });
}

STRONDEL_REGISTER(TurretScripts, "TurretScripts", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("SitPos", &TurretScripts::SitPos)
    .Field("Turrethead", &TurretScripts::Turrethead)
    .Field("Dumpingpos", &TurretScripts::Dumpingpos)
    .Field("Models", &TurretScripts::Models)
    .Field("FireRate", &TurretScripts::FireRate)
    .Method("detectorsignal", &TurretScripts::detectorsignal)
    .Method("Fire", &TurretScripts::Fire)
    .Method("AdditionalFire", &TurretScripts::AdditionalFire);
