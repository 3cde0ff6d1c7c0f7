/*
 * Looks up an enemy kind's health, damage, speed and materials for the player's current level.
 * Each getter reads the level afresh and passes it with its table's size through ClampedIndex, so
 * nothing is cached and results follow a level change at once.
 */
#include "play/EnemyData.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/GameParameters.h"

namespace Orbek::Strondel {

// With length 3, level -2 gives 0, level 1 gives 1 and level 5 gives 2. The empty test comes
// first, or a negative level would return index 0 into an empty table.
int EnemyData::ClampedIndex(int level, int length) {
    if (length <= 0) return -1;
    if (level < 0) return 0;
    if (level > length - 1) return length - 1;
    return level;
}

// tableName serves only the log line.
float EnemyData::ByLevel(const std::vector<float>& table, const char* tableName) const {
    const int at = ClampedIndex(GameParameters::PlayerLevel(), static_cast<int>(table.size()));
    if (at < 0) {
        platform::Log::Error("EnemyData " + GetName() + ": " + tableName + " is empty; using 0");
        return 0.0f;
    }
    return table[static_cast<std::size_t>(at)];
}

float EnemyData::getCurrentHealth() const { return ByLevel(HealtByGameLevel, "HealtByGameLevel"); }
float EnemyData::getCurrentDamage() const { return ByLevel(DamageByGameLevel, "DamageByGameLevel"); }
float EnemyData::getCurrentSpeed() const { return ByLevel(SpeedByGameLevel, "SpeedByGameLevel"); }

MaterialBin* EnemyData::getCurrentMainMat() const {
    const int at = ClampedIndex(GameParameters::PlayerLevel(), static_cast<int>(MainMaterialByGameLevel.size()));
    if (at < 0) {
        platform::Log::Error("EnemyData " + GetName() + ": MainMaterialByGameLevel is empty; no materials");
        return nullptr;
    }
    // An entry whose handle resolves to nothing yields null without a log line, so callers must
    // check the result.
    return MainMaterialByGameLevel[static_cast<std::size_t>(at)].Get();
}

STRONDEL_REGISTER(EnemyData, "EnemyData", platform::TypeKind::DataAsset)
    .Field("EnemyModel", &EnemyData::EnemyModel)
    .Field("DeadModel", &EnemyData::DeadModel)
    .Field("HealtByGameLevel", &EnemyData::HealtByGameLevel)
    .Field("DamageByGameLevel", &EnemyData::DamageByGameLevel)
    .Field("SpeedByGameLevel", &EnemyData::SpeedByGameLevel)
    .Field("Scale", &EnemyData::Scale)
    .Field("MainMaterialByGameLevel", &EnemyData::MainMaterialByGameLevel)
    .Field("AttackRange", &EnemyData::AttackRange)
    .Field("SwitchedRange", &EnemyData::SwitchedRange);

}  // namespace Orbek::Strondel
