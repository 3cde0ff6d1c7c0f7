/*
 * Pairs each level type with the name under which reflection knows it.
 */
#include "levelflow/LevelTypes.h"

#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers {

STRONDEL_REGISTER_ENUM(LevelTypes, "LevelTypes")
    .Value("None", LevelTypes::None)
    .Value("Scene", LevelTypes::Scene)
    .Value("Prefab", LevelTypes::Prefab);

}  // namespace Orbek::Managers
