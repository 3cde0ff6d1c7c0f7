#include "weapons/FieldMine.h"

#include "enemies/EnemyBase.h"
#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/timers/Delayer.h"
#include "platform/base/Log.h"
#include "platform/loop/Time.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/InGameManager.h"
#include "pooling/PoolingManager.h"
#include "weapons/WeaponHits.h"

using Orbek::Utility::Delayer;

void FieldMine::SetArgs(SkillArgument* Arg) {
    auto* record = dynamic_cast<ActiveSkillSpawnEventArgs*>(Arg);
    if (!record) {
        platform::Log::Error("FieldMine: placed without a spawn record; it stays idle");
        return;
    }
    // A mine placed again starts over, whatever its last placement left pending.
    StopOwnTimers();
    MineActivated = false;
    swapIndex = 0;
    incomingArgs = *record;
    platform::Handle<FieldMine> self(*this);
    DetectorArg.set(
        transform(),
        [self](platform::SceneObject& go) {
            if (self) self->signalBack(go);
        },
        incomingArgs->range);
    ResetList();
    detectorsignal();
    resetLight();
}

void FieldMine::ResetList() { Targets.clear(); }

void FieldMine::detectorsignal() {
    if (MineActivated || !incomingArgs) return;
    // Refilled in place: the bound callback stays, so a ping allocates nothing.
    DetectorArg.controllPoint = transform().position();
    DetectorArg.range = incomingArgs->range;
    if (auto* bus = WeaponHits::Bus()) bus->InvokeEvent(EventTypes::MineDetectorSignal, &DetectorArg);
    // The raise may have exploded or taken back the mine; a mine that stopped stays stopped.
    if (MineActivated || !gameObject().activeInHierarchy()) return;
    platform::Handle<FieldMine> self(*this);
    Delayer::Delay(
        *this, 1.0f,
        [self] {
            if (self) self->detectorsignal();
        },
        &delays_);
}

void FieldMine::signalBack(platform::SceneObject& go) {
    // Only the ping that arms the mine is ever answered: it pings no more once armed.
    Targets.emplace_back(go);
    if (MineActivated) return;
    MineActivated = true;
    loopStart = platform::Time::GameTime();
    lightLoop();
    platform::Handle<FieldMine> self(*this);
    Delayer::Delay(
        *this, 2.0f,
        [self] {
            if (self) self->explode();
        },
        &delays_);
}

void FieldMine::lightLoop() {
    if (MineMesh && SwapMaterials.size() >= 2) {
        MineMesh->SetMaterial(SwapMaterials[static_cast<std::size_t>(swapIndex)]);
    }
    swapIndex = swapIndex == 0 ? 1 : 0;
    const float wait = (loopStart - platform::Time::GameTime() + 2.0f) / 5.0f;
    if (wait > 0.02f && MineActivated) {
        platform::Handle<FieldMine> self(*this);
        Delayer::Delay(
            *this, wait,
            [self] {
                if (self) self->lightLoop();
            },
            &delays_);
    }
}

void FieldMine::resetLight() {
    if (MineMesh && SwapMaterials.size() >= 2) MineMesh->SetMaterial(SwapMaterials[1]);
}

void FieldMine::explode() {
    // The effect is taken when it is needed: one held from the placement would have gone back to
    // its pool by now (effects put themselves away) and could be playing for someone else.
    const platform::Handle<FieldMine> self(*this);
    ExplosionFX = platform::Handle<platform::ParticleSystem>{};
    if (auto* pools = WeaponHits::Pools()) {
        if (platform::SceneObject* fx =
                pools->GetGameObjectById(PoolID::ExplosionParticle, transform().position()).Get()) {
            ExplosionFX = fx->GetComponent<platform::ParticleSystem>();
        }
    }
    if (!self) return;
    if (ExplosionFX) ExplosionFX->Play();
    gameObject().SetActive(false);
    if (!self) return;
    MineActivated = false;
    float value = MineIncrementingProperty ? MineIncrementingProperty->GetValue() : 0.0f;
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    const bool bossTime = main && main->IGM && main->IGM->BossTime;
    const std::size_t count =
        std::min(Targets.size(), static_cast<std::size_t>(std::max<std::int32_t>(numberOfInteract, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        platform::SceneObject* target = Targets[i].Get();
        // A shell already back in its pool has nothing left to hit.
        if (!target || !target->activeInHierarchy()) continue;
        auto* enemy = target->GetComponent<Orbek::Strondel::EnemyBase>();
        if (!enemy) continue;
        if (bossTime) {
            enemy->GetDamage(value);
        } else {
            enemy->GetDamageEnemy(value);
        }
        if (!self) return;  // a death's callbacks may have taken the mine away
    }
}

void FieldMine::OnDisable() {
    StopOwnTimers();
    MineActivated = false;
}

void FieldMine::StopOwnTimers() {
    for (std::int32_t id : delays_) Delayer::CancelDelay(id);
    delays_.clear();
}

STRONDEL_REGISTER(FieldMine, "FieldMine", platform::TypeKind::Component)
    .Field("SwapMaterials", &FieldMine::SwapMaterials)
    .Field("MineMesh", &FieldMine::MineMesh)
    .Field("numberOfInteract", &FieldMine::numberOfInteract)
    .Field("MineIncrementingProperty", &FieldMine::MineIncrementingProperty);
