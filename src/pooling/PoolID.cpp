#include "pooling/PoolID.h"

#include "platform/TypeBuilder.h"

STRONDEL_REGISTER_ENUM(PoolID, "PoolID")
    .Value("Currency", PoolID::Currency)
    .Value("EnemyBase", PoolID::EnemyBase)
    .Value("EnemyMini", PoolID::EnemyMini)
    .Value("EnemyDeadPieces", PoolID::EnemyDeadPieces)
    .Value("LandMine", PoolID::LandMine)
    .Value("Turret", PoolID::Turret)
    .Value("CannonBall", PoolID::CannonBall)
    .Value("ExplosionParticle", PoolID::ExplosionParticle)
    .Value("EnergyShield", PoolID::EnergyShield)
    .Value("BossSpawn1", PoolID::BossSpawn1)
    .Value("SoloHead", PoolID::SoloHead)
    .Value("HealthHeart", PoolID::HealthHeart)
    .Value("Paint", PoolID::Paint)
    .Value("EasyEnemy", PoolID::EasyEnemy)
    .Value("MediumEnemy", PoolID::MediumEnemy)
    .Value("HardEnemy", PoolID::HardEnemy)
    .Value("Coin", PoolID::Coin)
    .Value("TurretBullet", PoolID::TurretBullet)
    .Value("Railpiece", PoolID::Railpiece)
    .Value("AutoBullet", PoolID::AutoBullet)
    .Value("BulletImpact", PoolID::BulletImpact)
    .Value("Collectable", PoolID::Collectable);
