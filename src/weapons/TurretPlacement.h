#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/objects/Behaviour.h"

class ActiveSkillSpawnEventArgs;
class SkillArgument;

// What the turrets share about being put down by a spawn skill and taken away again: the work a
// placement schedules lives in the turret's own delays and tweens, so deactivating it stops all.
class TurretPlacement {
public:
    // Cancels every delay in `delays` and kills the tweens of `turret` and of its transform.
    static void StopWork(platform::Behaviour& turret, std::vector<std::int32_t>& delays);
    // Grows `turret` from nothing to `scale`.
    static void GrowIn(platform::Behaviour& turret, const glm::vec3& scale);
    // A placement by the spawn skill begins: the record `arg` must be a spawn record (else an
    // error naming `who`, and null). The last placement's work stops and `turret` grows in to
    // `scale`; the caller keeps the record, starts scanning and then retires it after its duration.
    static const ActiveSkillSpawnEventArgs* Begin(platform::Behaviour& turret, SkillArgument* arg, const char* who,
                                                  const glm::vec3& scale, std::vector<std::int32_t>& delays);
    // After `duration` the turret shrinks to nothing and then deactivates.
    static void RetireAfter(platform::Behaviour& turret, float duration, std::vector<std::int32_t>& delays);
};
