#include "play/ChapterSet.h"

#include "platform/reflection/TypeBuilder.h"

using Orbek::Strondel::ChapterSet;

STRONDEL_REGISTER(ChapterSet, "ChapterSet", platform::TypeKind::DataAsset).Field("TheList", &ChapterSet::TheList);
