#pragma once

#include <vector>

#include "platform/content/DataAsset.h"
#include "platform/objects/Handle.h"
#include "play/MaterialBin.h"
#include "pooling/PoolID.h"

namespace Orbek::Strondel {

// One enemy kind with its per-level tables. Every lookup takes the entry at the current level
// index, clamped to its own table, so tables of different lengths stop growing separately.
class EnemyData : public platform::DataAsset {
public:
    PoolID EnemyModel = PoolID::Currency;
    PoolID DeadModel = PoolID::Currency;
    std::vector<float> HealtByGameLevel;
    std::vector<float> DamageByGameLevel;
    std::vector<float> SpeedByGameLevel;
    float Scale = 1.0f;
    std::vector<platform::Handle<MaterialBin>> MainMaterialByGameLevel;
    float AttackRange = 0.0f;
    float SwitchedRange = 0.0f;

    // An empty table gives 0 (none for materials) with a log line.
    float getCurrentHealth() const;
    float getCurrentDamage() const;
    float getCurrentSpeed() const;
    MaterialBin* getCurrentMainMat() const;

    // The index a table of `length` entries is read at for `level`: 0 below, the last one above;
    // -1 when the table is empty.
    static int ClampedIndex(int level, int length);

private:
    float ByLevel(const std::vector<float>& table, const char* tableName) const;
};

}  // namespace Orbek::Strondel
