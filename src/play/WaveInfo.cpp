#include "play/WaveInfo.h"

#include "platform/reflection/TypeBuilder.h"

using Orbek::Strondel::WaveInfo;

STRONDEL_REGISTER(WaveInfo, "WaveInfo", platform::TypeKind::DataAsset).Field("TheList", &WaveInfo::TheList);
