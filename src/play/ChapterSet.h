#pragma once

#include "framework/variables/IterableListScriptable.h"
#include "platform/objects/Handle.h"
#include "play/ChapterWaveFormation.h"

namespace Orbek::Strondel {

// The chapters of the game in level order: chapter i belongs to the level with index i.
class ChapterSet : public IterableListScriptable<platform::Handle<ChapterWaveFormation>> {
public:
    ChapterSet() = default;
};

}  // namespace Orbek::Strondel
