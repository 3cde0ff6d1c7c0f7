#pragma once

#include "framework/events/EventArgs.h"
#include "platform/objects/Handle.h"

namespace Orbek::Strondel {

class EnemyBase;

// The enemy an OnEnemyDeath is about.
class EnemyArg : public Orbek::Managers::Events::EventArgs {
public:
    EnemyArg() = default;
    explicit EnemyArg(EnemyBase* enemy) : Enemy(enemy) {}

    platform::Handle<EnemyBase> Enemy;
};

}  // namespace Orbek::Strondel
