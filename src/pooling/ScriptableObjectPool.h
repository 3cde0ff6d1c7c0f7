#pragma once

#include <memory>

#include "platform/base/ObjectPool.h"
#include "platform/content/DataAsset.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/scenes/Template.h"

namespace Orbek::Extra::Pooling {

// A light pool living in a data asset: copies of one template whose objects carry an IPoolObject.
class ScriptableObjectPool : public platform::DataAsset {
public:
    using Item = platform::Handle<platform::SceneObject>;

    std::unique_ptr<platform::ObjectPool<Item>> _Pool;
    platform::Handle<platform::Template> PoolPrefab;
    int PoolMinCount = 0;
    int PoolMaxCount = 10;

    void init();
    void AllocateInitialCount();
    // Returns none (logged) when no copy can be made.
    platform::SceneObject* fetch();
    void Release(platform::SceneObject& gameObject);

    Item CreateObject();
    void OnFetch(Item& fetchedObject);
    void OnRelease(Item& releasedObject);
    void OnPoolObjectDestroy(Item& destroyedObject);

    bool Holds(const platform::SceneObject& object) const;

private:
    platform::ObjectId lastReleased_;
};

}  // namespace Orbek::Extra::Pooling
