#pragma once

#include "framework/variables/IterableListScriptable.h"
#include "platform/objects/Handle.h"
#include "play/StepData.h"
#include "pooling/ScriptableObjectPool.h"

namespace platform {
class Template;
}

namespace Orbek::Strondel {

// One wave: its spawn steps in order, with a cursor for the spawners that walk it step by step.
class WaveInfo : public IterableListScriptable<StepData> {
public:
    WaveInfo() = default;

    // Authored with the wave; no operation reads them.
    platform::Handle<Orbek::Extra::Pooling::ScriptableObjectPool> EnemyBaseContainer;
    // The enemy template (its root carries the enemy's behaviour).
    platform::Handle<platform::Template> TempEnemy;
};

}  // namespace Orbek::Strondel
