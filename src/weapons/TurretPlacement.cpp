/*
 * Puts a turret down for a spawn skill and takes it away again, through the turret's own tweens
 * and the list of delays its caller passes in. Begin checks the record, clears the earlier
 * placement's work and starts the growth. The caller then gives the duration to RetireAfter with
 * the same list, so that a later StopWork can still cancel the retirement.
 */
#include "weapons/TurretPlacement.h"

#include <string>

#include "framework/timers/Delayer.h"
#include "platform/base/Log.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/tweens/Tweens.h"
#include "skills/ActiveSkillSpawnEventArgs.h"

using Orbek::Utility::Delayer;

void TurretPlacement::StopWork(platform::Behaviour& turret, std::vector<std::int32_t>& delays) {
    for (std::int32_t id : delays) Delayer::CancelDelay(id);
    delays.clear();
    platform::Tweens::KillAll(turret);
    platform::Tweens::KillAll(turret.transform());
}

void TurretPlacement::GrowIn(platform::Behaviour& turret, const glm::vec3& scale) {
    turret.transform().SetLocalScale(glm::vec3(0.0f));
    platform::Tweens::Scale(turret.transform(), scale, 0.3f).BindTo(turret);
}

const ActiveSkillSpawnEventArgs* TurretPlacement::Begin(platform::Behaviour& turret, SkillArgument* arg,
                                                        const char* who, const glm::vec3& scale,
                                                        std::vector<std::int32_t>& delays) {
    auto* record = dynamic_cast<ActiveSkillSpawnEventArgs*>(arg);
    // The cast gives null for a null `arg` too, so a missing or a wrong record leaves here before
    // any running work is stopped.
    if (!record) {
        platform::Log::Error(std::string(who) + ": placed without a spawn record; not started");
        return nullptr;
    }
    // The scale tween restarts from zero; the previous placement's end must not cut this one.
    StopWork(turret, delays);
    GrowIn(turret, scale);
    return record;
}

void TurretPlacement::RetireAfter(platform::Behaviour& turret, float duration, std::vector<std::int32_t>& delays) {
    platform::Handle<platform::Behaviour> self(turret);
    Delayer::Delay(
        turret, duration,
        [self] {
            // The turret may be gone after the wait or after the shrink, hence a check at both. A
            // duration of 5 starts the shrink at 5 s and deactivates at about 5.3 s.
            if (!self) return;
            platform::Tweens::Scale(self->transform(), glm::vec3(0.0f), 0.3f).BindTo(*self).OnComplete([self] {
                if (self) self->gameObject().SetActive(false);
            });
        },
        &delays);
}
