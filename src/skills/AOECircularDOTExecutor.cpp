/*
 * Runs a damage-over-time cast on one enemy as a chain of timers. Execute checks that the record
 * belongs to this kind of skill, loads durationLeft and makes the first call to ExecuteLoop, which
 * tests the enemy, deals or schedules the damage and then schedules its own next call. The chain's
 * state is in args and durationLeft, which a new cast overwrites, so timers already pending go on
 * with the newer record.
 */
#include "skills/AOECircularDOTExecutor.h"

#include <algorithm>

#include "framework/timers/Delayer.h"
#include "platform/base/Log.h"
#include "platform/reflection/TypeBuilder.h"
#include "skills/AOECircularDOTEventArgs.h"
#include "skills/AreaTest.h"
#include "skills/AttackSkillAOECircularDOT.h"

void AOECircularDOTExecutor::Execute(Orbek::Managers::Events::EventArgs* Args) {
    auto* record = dynamic_cast<AOECircularDOTEventArgs*>(Args);
    if (!record || !dynamic_cast<AttackSkillAOECircularDOT*>(record->Skill)) {
        platform::Log::Warning("AOECircularDOTExecutor: the cast is not a damage-over-time area skill's; ignored");
        return;
    }
    args = record;
    durationLeft = record->duration;
    ExecuteLoop(record, false);
}

void AOECircularDOTExecutor::ExecuteLoop(AOECircularDOTEventArgs* record, bool repetive) {
    auto* skill = record ? dynamic_cast<AttackSkillAOECircularDOT*>(record->Skill) : nullptr;
    if (!skill) return;
    if (!record->SkillCaster) {
        if (platform::ParticleSystem* stream = record->StreamParticle.Get()) stream->Stop();
        return;
    }
    const float interval = std::max(skill->interval, kShortestInterval);
    // The first call does not lower the duration: with duration 3 and interval 1 the enemy is
    // tested at 0, 1 and 2 seconds, and the call at 3 stops the effect.
    if (repetive) durationLeft -= interval;
    if (durationLeft <= 0.0f) {
        if (platform::ParticleSystem* stream = record->StreamParticle.Get()) stream->Stop();
        return;
    }
    // Set before the tests below, because IsInRange and IsInDirectionRange read args, not record.
    args = record;
    if (!LifeHandler) LifeHandler = InterfaceRef<ILife>::Find(gameObject());
    if (IsInRange() && LifeHandler && AreaTest::OnLayer(record->EffectedLayers, gameObject().layer()) &&
        IsInDirectionRange()) {
        if (skill->SkillHitDelay > 0.0f) {
            Orbek::Utility::Delayer::Delay(*this, skill->SkillHitDelay,
                                           [self = platform::Handle<AOECircularDOTExecutor>(this)] {
                                               // The damage is read when the delay ends; range,
                                               // layer and sector were tested at the tick and are
                                               // not tested again.
                                               AOECircularDOTExecutor* e = self.Get();
                                               if (!e || !e->args) return;
                                               if (ILife* life = e->LifeHandler.Get()) life->GetDamage(e->args->damage);
                                           });
        } else {
            if (ILife* life = LifeHandler.Get()) life->GetDamage(record->damage);
            // A literal line: costs no formatting when the debug level is hidden.
            platform::Log::Debug("arrived!");
        }
    }
    // Scheduled whether or not this tick hit, so an enemy that enters the area later can still be
    // caught.
    Orbek::Utility::Delayer::Delay(*this, interval, [self = platform::Handle<AOECircularDOTExecutor>(this)] {
        if (AOECircularDOTExecutor* e = self.Get()) e->ExecuteLoop(e->args, true);
    });
}

bool AOECircularDOTExecutor::IsInRange() {
    return args && AreaTest::InCasterRange(transform().position(), args->SkillCaster.Get(), args->range);
}

bool AOECircularDOTExecutor::IsInDirectionRange() {
    return args && AreaTest::InCasterSector(transform().position(), args->SkillCaster.Get(), args->angle,
                                            float_tempAngle, v3_Temp);
}

STRONDEL_REGISTER(AOECircularDOTExecutor, "AOECircularDOTExecutor", platform::TypeKind::Component)
    .Base<SkillExcecutor>();
