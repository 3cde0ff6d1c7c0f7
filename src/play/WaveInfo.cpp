/*
 * Registers the wave asset with the reflection system, so its step list and two references can be
 * reached by name.
 */
#include "play/WaveInfo.h"

#include "platform/reflection/TypeBuilder.h"
#include "platform/scenes/Template.h"

namespace Orbek::Strondel {

STRONDEL_REGISTER(WaveInfo, "WaveInfo", platform::TypeKind::DataAsset)
    .Field("TheList", &WaveInfo::TheList)
    .Field("EnemyBaseContainer", &WaveInfo::EnemyBaseContainer)
    .Field("TempEnemy", &WaveInfo::TempEnemy);

}  // namespace Orbek::Strondel
