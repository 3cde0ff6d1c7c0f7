#pragma once

#include <cstdint>

#include "platform/objects/Handle.h"

namespace Orbek::Strondel {

class EnemyData;

// One spawn step of a wave: `count` enemies of one kind.
struct StepData {
    platform::Handle<EnemyData> _EnemyData;
    std::int32_t count = 0;
    // All enemies of the step at one spawn point, or a new point for each after the first.
    bool GroupSpawn = false;
    // Seconds from the start of this step to the start of the next one of the wave.
    float delayAfter = 0.0f;

    friend bool operator==(const StepData& a, const StepData& b) {
        return a._EnemyData == b._EnemyData && a.count == b.count && a.GroupSpawn == b.GroupSpawn &&
               a.delayAfter == b.delayAfter;
    }
};

}  // namespace Orbek::Strondel
