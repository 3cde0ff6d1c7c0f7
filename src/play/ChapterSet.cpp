/*
 * Registers the chapter list as a data asset, exposing TheList by name.
 */
#include "play/ChapterSet.h"

#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Strondel {

STRONDEL_REGISTER(ChapterSet, "ChapterSet", platform::TypeKind::DataAsset).Field("TheList", &ChapterSet::TheList);

}  // namespace Orbek::Strondel
