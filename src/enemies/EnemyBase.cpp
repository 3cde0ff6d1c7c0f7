/*
 * Carries one pooled enemy through its life. Set gives the shell its kind's values, a pooled model
 * and a place, in that order, as later steps read what earlier ones stored. Weapon damage gathers
 * in GetDamage and passes through GetDamageEnemy to Die(float), which drops the remains, puts
 * model and shell away and then reports the death; OnSceneEnded puts both away without a report.
 * Many calls here can run callbacks that destroy the enemy, so methods take a handle to themselves
 * first and test it before touching more state.
 */
#include "enemies/EnemyBase.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "enemies/EnemyAnimationSwitch.h"
#include "enemies/EnemyArg.h"
#include "enemies/EnemyNavMeshMove.h"
#include "enemies/EnemySwitchSide.h"
#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/timers/Delayer.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/loop/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/objects/CallbackScope.h"
#include "platform/objects/Report.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/presentation/VertexAnimPlayer.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/reflection/TypeRegistry.h"
#include "play/EnemyData.h"
#include "play/GameParameters.h"
#include "pooling/PoolingManager.h"

namespace Orbek::Strondel {

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::Listener;

namespace {

Orbek::Managers::PoolingManager* Pools() {
    MainManager* main = MainManager::Existing();
    return main ? main->PoolingManager() : nullptr;
}

std::string PositionText(const glm::vec3& p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

// The pickup behaviour of a dead piece: the experience pickup, or the general one. They are found
// by their registered names so the enemy does not depend on the pickup code.
platform::Behaviour* FlyCollectOn(platform::SceneObject& piece) {
    for (const char* name : {"FlyCollectXP", "FlyCollect"}) {
        const platform::TypeInfo* kind = platform::TypeRegistry::Find(name);
        if (!kind) continue;
        for (const auto& component : piece.components()) {
            if (!component || !kind->IsInstance(*component)) continue;
            if (auto* behaviour = dynamic_cast<platform::Behaviour*>(component.get())) return behaviour;
        }
    }
    return nullptr;
}

}  // namespace

std::int32_t EnemyBase::SubscribeStateChanged(std::function<void()> observer) {
    // Tokens count up from 1 and are not handed out again, so an old token cannot remove a newer
    // observer.
    const std::int32_t token = nextToken_++;
    stateObservers_.push_back({token, std::move(observer)});
    return token;
}

void EnemyBase::UnsubscribeStateChanged(std::int32_t token) {
    std::erase_if(stateObservers_, [token](const StateObserver& o) { return o.token == token; });
}

void EnemyBase::RaiseStateChanged() {
    // Observers may unsubscribe while being called; the tokens are taken first.
    const platform::Handle<EnemyBase> self(this);
    std::vector<std::int32_t> tokens;
    tokens.reserve(stateObservers_.size());
    for (const auto& o : stateObservers_) tokens.push_back(o.token);
    for (std::int32_t token : tokens) {
        EnemyBase* alive = self.Get();
        if (!alive) return;
        // Looked up again for each token, since a call may change the list and invalidate
        // iterators. An observer removed meanwhile is skipped; one added meanwhile waits for the
        // next raise.
        auto it = std::find_if(alive->stateObservers_.begin(), alive->stateObservers_.end(),
                               [token](const StateObserver& o) { return o.token == token; });
        if (it == alive->stateObservers_.end()) continue;
        // The copy keeps the function alive while it runs, even if it unsubscribes itself.
        std::function<void()> call = it->call;
        if (call) call();
    }
}

float EnemyBase::KindHealth() const {
    EnemyData* kind = _EnemyData.Get();
    return kind ? kind->getCurrentHealth() : 0.0f;
}

void EnemyBase::Set(EnemyData* enemyData, platform::SceneObject* playerBase, const glm::vec3& position) {
    // Entered from the spawner's routine: the shell stays in memory until this returns.
    const platform::CallbackScope scope(this);
    const platform::Handle<EnemyBase> self(this);
    removedDuringSet_ = false;
    inSet_ = true;
    PlayerBase = playerBase;
    PositionIncoming = position;
    if (!PlayerBase) {
        PlayerBase = platform::Engine::Require().scenes().FindWithTag("Player");
        platform::Log::Info("Null base recovered by FindObjectOfTag(EnemyBase)");
    }
    enemyState = EnemyState::Running;
    setEnemyData(enemyData);
    // A shell destroyed while it took its kind takes no model from the pool.
    if (!self) return;
    CreateRawModel();
    ConnectEnemyMove();
    RaiseLifeChange();
    // The scope keeps the memory valid even for a destroyed shell, so the flag can be cleared
    // before the handle is tested.
    inSet_ = false;
    // A destroyed shell must not sign up for the level's end.
    if (!self) return;
    // A shell removed as invalid is in its pool again; it must not listen for the level's end.
    if (!registered && !removedDuringSet_) OnEnable();
}

void EnemyBase::setEnemyData(EnemyData* enemyData) {
    _EnemyData = enemyData;
    if (!enemyData) {
        platform::ReportAbout(*this, platform::LogLevel::Error, "Set without an enemy kind");
        // Zero health makes IsDead true, so GetDamageEnemy returns at once for a shell without a
        // kind and no death is raised.
        maxhp = Health = Damage = WalkSpeed = 0.0f;
    } else {
        maxhp = Health = enemyData->getCurrentHealth();
        Damage = enemyData->getCurrentDamage();
        WalkSpeed = enemyData->getCurrentSpeed();
    }
    if (EnemyAnimationSwitch* animation = animationSwitch.Get()) animation->ChangeAnimSpeed();
    TotalDamageTaken = 0.0f;
}

void EnemyBase::CreateRawModel() {
    EnemyData* kind = _EnemyData.Get();
    Orbek::Managers::PoolingManager* pools = Pools();
    if (!kind || !pools) {
        platform::Log::Error("EnemyBase " + gameObject().GetName() + ": no kind or no pools; the enemy has no model");
        return;
    }
    platform::SceneObject* model = pools->GetGameObjectById(kind->EnemyModel).Get();
    if (!model) return;  // the pool has logged it
    RawModel = model;
    const platform::Handle<platform::SceneObject> modelHandle(model);
    model->transform().SetParent(&transform());
    if (!modelHandle) return;
    model->transform().SetLocalScale(glm::vec3(kind->Scale));

    if (auto* player = model->GetComponentInChildren<platform::VertexAnimPlayer>(true)) {
        const platform::Handle<platform::VertexAnimPlayer> animation(player);
        player->SetEnabled(false);
        // Enemies spawned together do not animate in step.
        Orbek::Utility::Delayer::Delay(*this, platform::Random::Range(0.1f, 0.6f), [animation] {
            if (platform::VertexAnimPlayer* p = animation.Get()) p->SetEnabled(true);
        });
    }
    if (!modelHandle) return;
    model->transform().SetLocalPosition(glm::vec3(0.0f));
    model->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    created = true;
    // The agent's radius follows the model's size: a scale of 2 gives 0.5.
    if (auto* agent = GetComponent<platform::NavMeshAgent>()) agent->radius = kind->Scale * 0.25f;
    if (auto* player = model->GetComponentInChildren<platform::VertexAnimPlayer>(true)) player->Restart();
}

void EnemyBase::ConnectEnemyMove() {
    EnemyMove = GetComponent<EnemyNavMeshMove>();
    EnemyNavMeshMove* move = EnemyMove.Get();
    if (!move) {
        platform::ReportAbout(*this, platform::LogLevel::Error, "no EnemyNavMeshMove on the shell");
        return;
    }
    // SetPosition may remove this shell or destroy the mover, so SetPlayer goes through the
    // handle; it comes second, once the place is set.
    const platform::Handle<EnemyNavMeshMove> moveHandle(move);
    move->SetPosition(PositionIncoming);
    if (EnemyNavMeshMove* again = moveHandle.Get()) again->SetPlayer();
}

void EnemyBase::changeState(EnemyState state) {
    enemyState = state;
    RaiseStateChanged();
}

void EnemyBase::RegisterLevelEnd() {
    // The flag keeps both listeners from being registered twice, as OnEnable can run on enabling
    // and again from Set. Without a bus it stays false, so a later call can try again.
    if (registered) return;
    EventManager* bus = MainManager::ExistingBus();
    if (!bus) return;
    bus->Register(EventTypes::LevelRestart, Listener::Of<&EnemyBase::OnSceneEnded>(this));
    bus->Register(EventTypes::LevelFinish, Listener::Of<&EnemyBase::OnSceneEnded>(this));
    registered = true;
}

void EnemyBase::OnEnable() {
    TotalDamageTaken = 0.0f;
    // On reuse, Health still holds the last life's value here; Set replaces both.
    maxhp = Health;
    RegisterLevelEnd();
    animationSwitch = GetComponent<EnemyAnimationSwitch>();
}

void EnemyBase::OnDisable() {
    if (registered) {
        if (EventManager* bus = MainManager::ExistingBus()) {
            bus->Unregister(EventTypes::LevelRestart, Listener::Of<&EnemyBase::OnSceneEnded>(this));
            bus->Unregister(EventTypes::LevelFinish, Listener::Of<&EnemyBase::OnSceneEnded>(this));
        }
    }
    registered = false;
}

void EnemyBase::RegisterOnLifeChange(OnLifeChange lifeChanged) {
    // Empty callbacks are dropped here because RaiseLifeChange calls its entries untested.
    if (lifeChanged) lifeChange.push_back(std::move(lifeChanged));
}

void EnemyBase::RaiseLifeChange() {
    const platform::Handle<EnemyBase> self(this);
    // Walks by index and copies the callback, since a call may grow the list and move its entries.
    // The size is read afresh, so a display added meanwhile is called too.
    for (std::size_t i = 0;; ++i) {
        EnemyBase* alive = self.Get();
        if (!alive || i >= alive->lifeChange.size()) return;
        OnLifeChange call = alive->lifeChange[i];
        call();
    }
}

// Health stays untouched until the total is reached. With a full health of 100, hits of 40, 40 and
// 30 give 40, 80 and 110; the third passes 100 to GetDamageEnemy, and Health drops to 0. Damage
// given directly to GetDamageEnemy is not part of this total.
void EnemyBase::GetDamage(float damage) {
    TotalDamageTaken += damage;
    const float full = KindHealth();
    if (TotalDamageTaken >= full) GetDamageEnemy(full);
}

void EnemyBase::GetDamageEnemy(float damage) {
    // Stops a second death: late hits still reach this point once the total is full.
    if (Health <= 0.0f) return;
    // Entered from a weapon's or a skill's callback: the enemy stays in memory until this returns.
    const platform::CallbackScope scope(this);
    Health -= damage;
    if (Health <= 0.0f) {
        Die(damage);
    } else {
        RaiseLifeChange();
    }
    if (!animationSwitch) animationSwitch = GetComponent<EnemyAnimationSwitch>();
}

float EnemyBase::GetHealtPercent() {
    const float full = KindHealth();
    // A fraction, not a percentage: 30 of 120 gives 0.25. It can go below 0 when direct damage
    // exceeds the health left.
    return full > 0.0f ? Health / full : 0.0f;
}

// Order matters: the drops read the shell's position before it is parked, the model is detached
// before the shell is deactivated, and the event comes last, so its listeners find the shell
// inactive and at the parking coordinate.
void EnemyBase::Die(float) {
    const platform::CallbackScope scope(this);
    const platform::Handle<EnemyBase> self(this);
    if (auto* move = GetComponent<EnemyNavMeshMove>()) move->Reset();
    // An enemy destroyed meanwhile (the level ended under it) leaves no drops and is not counted
    // as killed.
    if (!self) return;
    CreateDeadDrops();
    DestroyRawModel();
    gameObject().SetActive(false);
    if (!self) return;
    Die();
    SendEnemyDeadSignal(this);
}

void EnemyBase::Die() { transform().SetPosition(glm::vec3(ParkedCoordinate, ParkedCoordinate, ParkedCoordinate)); }

// Raises the event for this shell, whatever enemy is passed.
void EnemyBase::SendEnemyDeadSignal(EnemyBase*) { RemoveMobFromEnemy(); }

void EnemyBase::RemoveMobFromEnemy() {
    EventManager* bus = MainManager::ExistingBus();
    if (!bus) return;
    // The argument lives on the stack; a listener must not keep its address beyond the call.
    EnemyArg arg(this);
    bus->InvokeEvent(EventTypes::OnEnemyDeath, &arg);
}

void EnemyBase::CreateDeadDrops() {
    Orbek::Managers::PoolingManager* pools = Pools();
    if (!pools) return;
    // Copied now, because the pool and particle calls below may run code that moves or destroys
    // the shell.
    const glm::vec3 position = transform().position();
    const glm::quat rotation = transform().rotation();
    const platform::Handle<EnemyBase> self(this);

    if (platform::SceneObject* explosion = pools->GetGameObjectById(PoolID::ExplosionParticle, position).Get()) {
        auto* particles = explosion->GetComponent<platform::ParticleSystem>();
        if (!particles) particles = explosion->GetComponentInChildren<platform::ParticleSystem>();
        Explosion = particles;
        if (particles) particles->Play();
    }
    // An enemy destroyed by its explosion's callbacks takes no dead piece from the pool.
    if (!self) return;

    EnemyData* kind = _EnemyData.Get();
    if (!kind) return;
    platform::SceneObject* piece = pools->GetGameObjectById(kind->DeadModel).Get();
    if (!piece) return;
    DeadModel = piece;
    const platform::Handle<platform::SceneObject> pieceHandle(piece);

    const glm::vec3 dir = platform::Random::OnUnitSphere();
    const float r = platform::Random::Range(1.0f, 2.0f);
    piece->transform().SetPositionAndRotation(position, rotation);
    // A pooled piece may keep the scale and motion of its last use, so both are set anew.
    piece->transform().SetLocalScale(glm::vec3(1.0f));

    if (platform::Behaviour* fly = FlyCollectOn(*piece)) fly->SetEnabled(false);
    if (!pieceHandle) return;
    const GameParameters* parameters = GameParameters::TryInstance();
    const float spread = parameters ? parameters->HeadLaunchSpreadMultiplier : 1.0f;
    const float height = parameters ? parameters->HeadLaunchHeightMultiplier : 1.0f;
    if (auto* body = piece->GetComponent<platform::Rigidbody>()) {
        body->isKinematic = false;
        body->useGravity = true;
        // The sideways direction comes from the random unit vector, the upward speed from r alone,
        // so with positive multipliers the piece rises. With both at 1, a dir.x of 0.5 gives 3
        // sideways and an r of 1.5 gives 9 upward.
        body->velocity = glm::vec3(dir.x * spread * 6.0f, r * height * 6.0f, dir.z * spread * 6.0f);
        body->angularVelocity = glm::vec3(0.0f, 0.0f, 1.0f) * platform::Random::Range(-1.0f, 1.0f);
    }
    // It can be picked up only once it has flown.
    Orbek::Utility::Delayer::Delay(*piece, platform::Random::Range(0.2f, 1.1f), [pieceHandle] {
        // The delay belongs to the piece, not the shell, which Die deactivates right after this.
        platform::SceneObject* p = pieceHandle.Get();
        if (!p) return;
        if (auto* collider = p->GetComponent<platform::Collider>()) collider->SetEnabled(true);
        if (!pieceHandle) return;
        if (platform::Behaviour* fly = FlyCollectOn(*p)) fly->SetEnabled(true);
    });
}

void EnemyBase::DestroyRawModel() {
    platform::SceneObject* model = RawModel.Get();
    if (!model) return;
    const platform::Handle<platform::SceneObject> modelHandle(model);
    // Detached first, so the model goes back to its pool on its own and does not stay under a
    // shell that gets another one.
    model->transform().SetParent(nullptr);
    if (platform::SceneObject* m = modelHandle.Get()) m->SetActive(false);
}

void EnemyBase::InvalidRemove() {
    // Set reads this afterwards to avoid registering a shell that is already put away.
    if (inSet_) removedDuringSet_ = true;
    platform::Log::Info("Invalid Enemy Position : " + PositionText(PositionIncoming));
    const platform::Handle<EnemyBase> self(this);
    // The death is raised before this method puts the shell away, which then happens if no
    // listener destroyed it.
    RemoveMobFromEnemy();
    if (EnemyBase* alive = self.Get()) alive->OnSceneEnded(nullptr);
}

void EnemyBase::OnSceneEnded(EventArgs*) {
    platform::Log::Info("Scene End Arrive");
    const platform::Handle<EnemyBase> self(this);
    // RawModel can still point at a model already given back, which may now serve another shell;
    // the parent test leaves such a model alone.
    if (RawModel && RawModel->transform().parent() == &transform()) DestroyRawModel();
    if (EnemyBase* alive = self.Get()) alive->gameObject().SetActive(false);
}

STRONDEL_REGISTER(EnemyBase, "EnemyBase", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("EnemyMove", &EnemyBase::EnemyMove)
    .Field("animationSwitch", &EnemyBase::animationSwitch)
    .Field("enemySwitchSide", &EnemyBase::enemySwitchSide);

}  // namespace Orbek::Strondel
