#pragma once

#include <vector>

#include "platform/content/DataAsset.h"
#include "pooling/PoolObject.h"

namespace Orbek::Managers::Pool {

// The pool table: entry i describes the pool of PoolID value i.
class ScriptablePooling : public platform::DataAsset {
public:
    std::vector<PoolObject> poolObjects;
};

}  // namespace Orbek::Managers::Pool
