#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"

namespace Orbek::Strondel {
class BossBase;
class ChapterWaveFormation;
}  // namespace Orbek::Strondel

// Calling a chapter's boss into the level, for whichever wave runner reaches the boss.
class BossSummon {
public:
    // Creates `chapter`'s boss in `caller`'s scene and returns its BossBase. `spawned` is set
    // before the boss comes to life: its first casts run inside the creation and call enemies
    // whose deaths reach the caller. Null, with an error about `caller`, when the chapter has no
    // boss or the boss has no BossBase (that instance is destroyed and `spawned` cleared again);
    // null as well when the creation took `caller` away, and then nothing more of it is touched.
    static Orbek::Strondel::BossBase* Create(platform::Behaviour& caller,
                                             Orbek::Strondel::ChapterWaveFormation* chapter, bool& spawned,
                                             platform::Handle<platform::SceneObject>& instance);
    // Sets the boss on `target`, then starts its walk and its attack loop.
    static void Wake(platform::Handle<Orbek::Strondel::BossBase> boss, platform::SceneObject* target);
};
