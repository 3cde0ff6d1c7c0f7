#include "play/WaveInfo.h"

#include "platform/TypeBuilder.h"

using Orbek::Strondel::WaveInfo;

STRONDEL_REGISTER(WaveInfo, "WaveInfo", platform::TypeKind::DataAsset).Field("TheList", &WaveInfo::TheList);
