#pragma once

#include "framework/IterableListScriptable.h"
#include "play/StepData.h"

namespace Orbek::Strondel {

// One wave: its spawn steps in order, with a cursor for the spawners that walk it step by step.
class WaveInfo : public IterableListScriptable<StepData> {
public:
    WaveInfo() = default;
};

}  // namespace Orbek::Strondel
