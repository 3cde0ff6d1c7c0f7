/*
 * Registers the component under its name with its enemyBase field; it adds no behaviour of its
 * own.
 */
#include "enemies/EnemyDamageDealer.h"

#include "enemies/EnemyBase.h"
#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Strondel {

STRONDEL_REGISTER(EnemyDamageDealer, "EnemyDamageDealer", platform::TypeKind::Component)
    .Field("enemyBase", &EnemyDamageDealer::enemyBase);

}  // namespace Orbek::Strondel
