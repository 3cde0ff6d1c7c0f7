#pragma once

#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "skills/SkillExcecutor.h"

class ActiveSkillSpawnEventArgs;

// Carries out a spawn skill's cast: takes one object of the skill's pooled kind, puts it at the
// caster and hands it the record when it implements ISkillSpaw. A pooled object still running
// from an earlier cast stays; the pool hands out another, so placements may overlap in time.
class ActiveSkillSpawnExecutor : public SkillExcecutor {
public:
    // The object placed last.
    platform::Handle<platform::SceneObject> SpawnTemp;
    // The record of the last cast (the skill's shared one).
    ActiveSkillSpawnEventArgs* args = nullptr;

    void Execute(Orbek::Managers::Events::EventArgs* Args) override;
};
