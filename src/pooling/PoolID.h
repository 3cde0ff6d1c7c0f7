#pragma once

#include <array>
#include <string_view>

// The pooled kinds. The pool table holds one entry per value, in this order.
enum class PoolID : int {
    Currency = 0,
    EnemyBase = 1,
    EnemyMini = 2,
    EnemyDeadPieces = 3,
    LandMine = 4,
    Turret = 5,
    CannonBall = 6,
    ExplosionParticle = 7,
    EnergyShield = 8,
    BossSpawn1 = 9,
    SoloHead = 10,
    HealthHeart = 11,
    Paint = 12,
    EasyEnemy = 13,
    MediumEnemy = 14,
    HardEnemy = 15,
    Coin = 16,
    TurretBullet = 17,
    Railpiece = 18,
    AutoBullet = 19,
    BulletImpact = 20,
    Collectable = 21,
};

inline constexpr std::array<std::string_view, 22> kPoolIDNames = {
    "Currency",   "EnemyBase",         "EnemyMini",    "EnemyDeadPieces", "LandMine", "Turret",
    "CannonBall", "ExplosionParticle", "EnergyShield", "BossSpawn1",      "SoloHead", "HealthHeart",
    "Paint",      "EasyEnemy",         "MediumEnemy",  "HardEnemy",       "Coin",     "TurretBullet",
    "Railpiece",  "AutoBullet",        "BulletImpact", "Collectable",
};

// The value's name ("BulletImpact"); empty for a value outside the enumeration.
inline std::string_view PoolIDName(PoolID id) {
    const int i = static_cast<int>(id);
    return i >= 0 && i < static_cast<int>(kPoolIDNames.size()) ? kPoolIDNames[static_cast<std::size_t>(i)]
                                                               : std::string_view{};
}
