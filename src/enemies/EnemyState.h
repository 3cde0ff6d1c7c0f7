#pragma once

#include <cstdint>

namespace Orbek::Strondel {

// Climbing and Dead are never entered: death is told by health and by the shell being inactive.
enum class EnemyState : std::int32_t {
    Climbing = 0,
    Running = 1,
    Attacking = 2,
    Dead = 3,
    Damaged = 4,
};

}  // namespace Orbek::Strondel
