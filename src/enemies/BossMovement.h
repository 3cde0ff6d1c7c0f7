#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

namespace platform {
class NavMeshAgent;
}

namespace Orbek::Strondel {

class BossBase;

// Walks the boss to where the player is now, at the boss's speed.
class BossMovement : public platform::Behaviour {
public:
    platform::Handle<platform::NavMeshAgent> agent;
    platform::Handle<BossBase> Boss;

    void StartWalk();
};

}  // namespace Orbek::Strondel
