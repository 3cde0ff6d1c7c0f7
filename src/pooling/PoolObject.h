#pragma once

#include <string>

#include "platform/objects/Handle.h"
#include "platform/scenes/Template.h"

namespace Orbek::Managers::Pool {

// One entry of the pool table: what the pool of one PoolID holds copies of.
struct PoolObject {
    platform::Handle<platform::Template> objectPrefab;
    // Must equal the name of the entry's PoolID value; used when the pool grows.
    std::string poolName;
    int objectCount = 0;
    bool goBackOnDisable = false;

    void OnPrefabSet() {}
};

}  // namespace Orbek::Managers::Pool
