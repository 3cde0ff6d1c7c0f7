/*
 * Runs each shield placement as a series of pulses with a final burst. SetArgs fills the event
 * arguments from the record, schedules the ending and starts ShieldRoutine, which raises a slow
 * and a share of the damage every `sequence` seconds. The ending deactivates the object, then
 * raises the full damage and a push. Meanwhile OnUpdate keeps the object on the player, who is
 * looked up at level start or on enabling.
 */
#include "weapons/EnergyShield.h"

#include <algorithm>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "platform/base/Log.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/InGameManager.h"
#include "skills/ActiveSkill.h"
#include "weapons/WeaponHits.h"

using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::Listener;

float EnergyShield::ShareOf(float damage, float duration, float sequence_) {
    // A duration of 3 s with a pulse every 0.5 s makes 6 ticks, so 60 damage becomes 10 a pulse. A
    // sequence of 0 or less counts as no ticks, and the floor of one tick avoids a division by
    // zero and keeps a short duration from raising the share above the full damage.
    const float ticks = sequence_ > 0.0f ? duration / sequence_ : 0.0f;
    return damage / std::max(ticks, 1.0f);
}

void EnergyShield::OnEnable() {
    // The flag keeps a shield that is enabled again from registering a second listener. Without a
    // bus it stays false, so the next enabling tries again.
    if (!registered) {
        if (auto* bus = WeaponHits::Bus()) {
            bus->Register(EventTypes::LevelStart, Listener::Of<&EnergyShield::OnStart>(this));
            registered = true;
        }
    }
    // A shield the pool made during play missed the level's start: it looks the player up now.
    if (!Player) FindPlayer();
}

void EnergyShield::OnStart(EventArgs*) { FindPlayer(); }

void EnergyShield::FindPlayer() {
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    if (main && main->IGM) Player = main->IGM->playerOBJ;
}

void EnergyShield::OnUpdate() {
    if (platform::SceneObject* player = Player.Get()) transform().SetPosition(player->transform().position());
}

void EnergyShield::SetArgs(SkillArgument* Arg) {
    auto* record = dynamic_cast<ActiveSkillSpawnEventArgs*>(Arg);
    if (!record) {
        platform::Log::Error("EnergyShield: placed without a spawn record; not started");
        return;
    }
    // A shield placed again while it runs must drop its old ending and routine, or two routines
    // would pulse at once.
    CancelCalls("OnParticleSystemStopped");
    StopAllRoutines();
    Sparguments = *record;
    const float d = record->damage;
    const float R = record->range;
    const float T = record->duration;
    // Kept apart because DirectDamageArgs carries the smaller share per pulse until the ending.
    fullDamage_ = d;
    // All effects go off first, so that a lower level does not keep those of an earlier, higher
    // one.
    for (auto& effect : rotatingFX) {
        if (effect) effect->SetActive(false);
    }
    // The level is the number of effects to show, held between 0 and the list's size: level 5 with
    // 3 effects shows 3 and logs a warning, and level -1 shows none.
    const std::size_t shown =
        std::min(rotatingFX.size(), static_cast<std::size_t>(std::max<std::int32_t>(record->currentlvl, 0)));
    if (shown < static_cast<std::size_t>(std::max<std::int32_t>(record->currentlvl, 0))) {
        platform::Log::Warning("EnergyShield: level " + std::to_string(record->currentlvl) + " but only " +
                               std::to_string(rotatingFX.size()) + " rotating effects");
    }
    for (std::size_t i = 0; i < shown; ++i) {
        if (rotatingFX[i]) rotatingFX[i]->SetActive(true);
    }
    const glm::vec3 here = transform().position();
    DirectDamageArgs.set(ShareOf(d, T, sequence), R, here);
    PushArgs.center = here;
    PushArgs.strength = 16.0f;
    PushArgs.damp = 16.0f;
    PushArgs.range = R;
    auto* skill = dynamic_cast<ActiveSkill*>(record->Skill);
    SlowArgument.duration = T;
    SlowArgument.center = here;
    SlowArgument.strength = skill ? skill->ExplosionStrength : 0.0f;
    SlowArgument.range = R;
    platform::Handle<EnergyShield> self(*this);
    CallAfter(T, "OnParticleSystemStopped", [self] {
        if (self) self->OnParticleSystemStopped();
    });
    // Started last, because the pulses read the arguments filled above.
    StartRoutine(ShieldRoutine());
}

platform::Routine EnergyShield::ShieldRoutine() {
    while (gameObject().activeInHierarchy()) {
        if (auto* bus = WeaponHits::Bus()) {
            // The first pulse comes before any wait, so a placement acts without a delay of one
            // `sequence`.
            bus->InvokeEvent(EventTypes::OnEnemySlow, &SlowArgument);
            bus->InvokeEvent(EventTypes::DirectDamage, &DirectDamageArgs);
        }
        co_await platform::WaitSeconds{sequence};
    }
}

void EnergyShield::OnParticleSystemStopped() {
    const platform::Handle<EnergyShield> self(*this);
    // Deactivated before the burst, so the routine's loop condition no longer holds by the time
    // the full damage replaces the share.
    gameObject().SetActive(false);
    if (!self) return;
    DirectDamageArgs.damage = fullDamage_;
    if (auto* bus = WeaponHits::Bus()) {
        bus->InvokeEvent(EventTypes::DirectDamage, &DirectDamageArgs);
        // A listener of the damage event may destroy the shield, and PushArgs with it, so the
        // handle is checked again between the two events.
        if (self) bus->InvokeEvent(EventTypes::OnEnemyPush, &PushArgs);
    }
}

void EnergyShield::OnDisable() {
    // A pending ending belongs to this placement; it must not cut the next one short.
    CancelCalls("OnParticleSystemStopped");
}

void EnergyShield::OnDestroy() {
    // The listener is bound to this object, so it must leave the bus before the object is gone.
    if (registered) {
        if (auto* bus = WeaponHits::Bus())
            bus->Unregister(EventTypes::LevelStart, Listener::Of<&EnergyShield::OnStart>(this));
        registered = false;
    }
}

STRONDEL_REGISTER(EnergyShield, "EnergyShield", platform::TypeKind::Component)
    .Field("sequence", &EnergyShield::sequence)
    .Field("rotatingFX", &EnergyShield::rotatingFX)
    .Method("OnParticleSystemStopped", &EnergyShield::OnParticleSystemStopped);
