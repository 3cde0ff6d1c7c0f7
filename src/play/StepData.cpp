/*
 * Registers StepData's four fields as a reflected record; its header only forward-declares
 * EnemyData, so the full type is included here.
 */
#include "play/StepData.h"

#include "platform/reflection/TypeBuilder.h"
#include "play/EnemyData.h"

namespace Orbek::Strondel {

STRONDEL_REGISTER(StepData, "StepData", platform::TypeKind::Record)
    .Field("_EnemyData", &StepData::_EnemyData)
    .Field("count", &StepData::count)
    .Field("GroupSpawn", &StepData::GroupSpawn)
    .Field("delayAfter", &StepData::delayAfter);

}  // namespace Orbek::Strondel
