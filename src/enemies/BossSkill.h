#pragma once

#include <cstdint>

#include "platform/content/DataAsset.h"

namespace Orbek::Strondel {

class BossBase;

// One thing a boss does on a cool-down. An asset, so its last cast is shared by every boss that
// lists it and lasts across levels: the boss resets it when its loop starts.
class BossSkill : public platform::DataAsset {
public:
    float cooldown = 8.0f;  // seconds between casts
    float lastCast = 0.0f;  // game time of the last cast
    std::int32_t AnimationID = 0;

    // Casts when the cool-down has passed since the last cast.
    virtual void CheckNExecuteSkill(BossBase& bossBase) = 0;
    virtual void Reset() = 0;
};

}  // namespace Orbek::Strondel
