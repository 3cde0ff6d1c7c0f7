#pragma once

#include <cstdint>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"

namespace platform {
class VertexAnimPlayer;
}

namespace Orbek::Managers::Events {
class EventArgs;
}

namespace Orbek::Strondel {

class EnemyBase;

// The ordinary enemy's attack: a check about twice a second damages the player within the kind's
// attack range, switches between Running and Attacking and picks the model's animation (0 attack,
// 1 hit, 2 run). Turret mode widens the reach (3.5) for enemies already alive and shuts it (0) for
// enemies enabled during it.
class EnemyAnimationSwitch : public platform::Behaviour {
public:
    static constexpr int AttackAnimation = 0;
    static constexpr int HitAnimation = 1;
    static constexpr int RunAnimation = 2;

    platform::Handle<EnemyBase> enemyBase;
    std::int32_t demagedReactDelayer = -1;
    float attackDistance = 4.0f;
    platform::Handle<platform::SceneObject> playerOBJ;
    float attackrangeMultiplier = 1.0f;

    // The model's vertex-animation player, looked up among the children when not known.
    platform::VertexAnimPlayer* SSA();
    void ChangeAnimSpeed();
    void AttackDistanceCheck();
    void TM(Orbek::Managers::Events::EventArgs* args);
    void getDamaged(float getDamageDelay);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Play(int animation);
    void ScheduleCheck(float minDelay, float maxDelay);

    platform::Handle<platform::VertexAnimPlayer> _SSA;
    // Each enabling starts one check loop; a pending check of an earlier enabling ends its loop.
    std::uint32_t loopGeneration_ = 0;
};

}  // namespace Orbek::Strondel
