#pragma once

#include <cstdint>

#include "framework/variables/IterableListScriptable.h"
#include "platform/objects/Handle.h"
#include "play/WaveInfo.h"

namespace platform {
class Template;
}

namespace Orbek::Strondel {

// The waves of one level in order; the cursor is the level's wave cursor, shared by everyone who
// asks the game parameters for the current chapter.
class ChapterWaveFormation : public IterableListScriptable<platform::Handle<WaveInfo>> {
public:
    ChapterWaveFormation() = default;

    platform::Handle<platform::Template> LevelBoss;
    float CoinCooldown = 5.0f;
    std::int32_t CoinCount = 1;
    std::int32_t CoinMax = 100;
    float HealtCooldown = 11.0f;
    // The share of the player's health one health pickup restores.
    float HealthPercent = 0.1f;
    std::int32_t HealtCountMax = 100;
    // Coin reward base for the boss.
    std::int32_t BossValue = 50;
};

}  // namespace Orbek::Strondel
