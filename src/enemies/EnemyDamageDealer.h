#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

namespace Orbek::Strondel {

class EnemyBase;

// Deals no damage: the attack check does. Templates may carry it. Its wait, frame after frame
// while its shell is active, has nothing to wait for and changes nothing, so it keeps no routine:
// a horde of thousands would otherwise wake thousands of routines every frame for nothing.
class EnemyDamageDealer : public platform::Behaviour {
public:
    platform::Handle<EnemyBase> enemyBase;
};

}  // namespace Orbek::Strondel
