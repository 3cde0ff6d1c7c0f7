/*
 * Registers the pool table's entry as a plain record, so its template, name, count and return flag
 * are reachable by name.
 */
#include "pooling/PoolObject.h"

#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers::Pool {

STRONDEL_REGISTER(PoolObject, "PoolObject", platform::TypeKind::Record)
    .Field("objectPrefab", &PoolObject::objectPrefab)
    .Field("poolName", &PoolObject::poolName)
    .Field("objectCount", &PoolObject::objectCount)
    .Field("goBackOnDisable", &PoolObject::goBackOnDisable);

}  // namespace Orbek::Managers::Pool
