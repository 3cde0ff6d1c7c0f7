/*
 * Applies one area hit to the enemy that carries the component. Execute checks the record, then
 * the range, the life, the layer and the sector, and either hits at once or leaves the hit to a
 * timer. Hit sends the push, if the skill has one, and then the damage. The steps share the record
 * through args, which must be set before the tests and is read again when a delayed hit lands.
 */
#include "skills/AOECircularExecutor.h"

#include "framework/timers/Delayer.h"
#include "platform/base/Log.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/GameParameters.h"
#include "skills/AOECircularEventArgs.h"
#include "skills/AreaTest.h"
#include "skills/AttackSkillAOECircular.h"

void AOECircularExecutor::Execute(Orbek::Managers::Events::EventArgs* Args) {
    auto* record = dynamic_cast<AOECircularEventArgs*>(Args);
    auto* skill = record ? dynamic_cast<AttackSkillAOECircular*>(record->Skill) : nullptr;
    if (!skill) {
        platform::Log::Warning("AOECircularExecutor: the cast is not a single-hit area skill's; ignored");
        return;
    }
    args = record;
    if (!record->SkillCaster) return;
    if (!LifeHandler) LifeHandler = InterfaceRef<ILife>::Find(gameObject());
    if (!IsInRange() || !LifeHandler) return;
    if (!AreaTest::OnLayer(record->EffectedLayers, gameObject().layer()) || !IsInDirectionRange()) return;
    if (skill->SkillHitDelay > 0.0f) {
        // Owner-bound: a destroyed shell drops its pending hit. The capture is one handle, so the
        // timer's closure stays inside std::function's own storage.
        Orbek::Utility::Delayer::Delay(*this, skill->SkillHitDelay,
                                       [self = platform::Handle<AOECircularExecutor>(this)] {
                                           if (AOECircularExecutor* e = self.Get()) e->Hit();
                                       });
        return;
    }
    Hit();
}

// Takes the skill from args again because a delayed call brings no parameters. A cast that changes
// the record during the delay therefore decides the push and the damage.
void AOECircularExecutor::Hit() {
    auto* skill = args ? dynamic_cast<AttackSkillAOECircular*>(args->Skill) : nullptr;
    if (!skill) return;
    if (skill->ExplosionStrength > 0.0f) push(*skill);
    if (ILife* life = LifeHandler.Get()) life->GetDamage(args->damage);
}

bool AOECircularExecutor::IsInRange() {
    return args && AreaTest::InCasterRange(transform().position(), args->SkillCaster.Get(), args->range);
}

bool AOECircularExecutor::IsInDirectionRange() {
    return args && AreaTest::InCasterSector(transform().position(), args->SkillCaster.Get(), args->angle,
                                            float_tempAngle, v3_Temp);
}

// Half the strength goes into damp, so strength 10 gives damp 5. The centre is the player's
// position, or the caster's when there is no player instance; with neither, parg keeps its
// previous centre.
void AOECircularExecutor::push(AttackSkillAOECircular& skill) {
    parg.strength = skill.ExplosionStrength;
    parg.damp = skill.ExplosionStrength * 0.5f;
    GameParameters* parameters = GameParameters::TryInstance();
    platform::SceneObject* player = parameters ? parameters->PlayerInstance.Get() : nullptr;
    if (!player && args) player = args->SkillCaster.Get();
    if (player) parg.center = player->transform().position();
    parg.isDirect = true;
    parg.range = skill.AtLevel(skill.Range);
    if (IPushable* pushable = getPushable()) pushable->OnEnemyPush(&parg);
}

IPushable* AOECircularExecutor::getPushable() {
    // A failed search is not remembered, so it runs again at the next push.
    if (!Pushable) Pushable = InterfaceRef<IPushable>::Find(gameObject());
    return Pushable.Get();
}

STRONDEL_REGISTER(AOECircularExecutor, "AOECircularExecutor", platform::TypeKind::Component).Base<SkillExcecutor>();
