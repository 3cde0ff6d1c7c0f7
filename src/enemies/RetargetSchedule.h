#pragma once

#include <cstddef>
#include <cstdint>

namespace Orbek::Strondel {

class EnemyNavMeshMove;

// When each ordinary enemy looks for its target again. One owner for the whole horde instead of
// a delayed call per enemy: the re-targets wait in a heap by due time in game time, and one
// engine timer, armed for the earliest, runs every re-target whose time has come in the frame it
// comes, in the order they were scheduled, as the delayed calls did; an enemy destroyed before
// then is skipped. Emptied at the start of every run. Allocates only when the horde outgrows the
// largest it has had.
class RetargetSchedule {
public:
    RetargetSchedule() = delete;

    // `move` calls reAttachDestination(true, count) after `seconds` of game time.
    static void After(EnemyNavMeshMove& move, float seconds, std::int32_t count);
    // Re-targets still waiting (for tests and benchmarks).
    static std::size_t Pending();
};

}  // namespace Orbek::Strondel
