#pragma once

#include "platform/loop/Routine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

namespace Orbek::Strondel {

class EnemyBase;

// Deals no damage: the attack check does. Templates may carry it; while its shell is active it
// only waits, frame after frame.
class EnemyDamageDealer : public platform::Behaviour {
public:
    platform::Handle<EnemyBase> enemyBase;

    void OnEnable() override;

private:
    platform::Routine Wait();
};

}  // namespace Orbek::Strondel
