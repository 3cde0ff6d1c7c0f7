#pragma once

#include <cstdint>

namespace Orbek::Managers {

// Whether the authored levels are scenes or templates placed into one scene.
enum class LevelTypes : std::int32_t { None = 0, Scene = 1, Prefab = 2 };

}  // namespace Orbek::Managers
