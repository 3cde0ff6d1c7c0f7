/*
 * Lends out copies of one template and takes them back for reuse, telling a copy's IPoolObject
 * when it is created, fetched, released or destroyed. init builds the platform pool and fills it;
 * fetch and Release then move copies out and in, while the pool calls back through hooks into
 * CreateObject, OnFetch, OnRelease and OnPoolObjectDestroy. Release can be entered again from
 * inside its own SetActive call, and lastReleased_ is how the outer call learns of that.
 */
#include "pooling/ScriptableObjectPool.h"

#include <vector>

#include "platform/base/Log.h"
#include "platform/base/PlatformError.h"
#include "platform/loop/Engine.h"
#include "platform/reflection/TypeBuilder.h"
#include "pooling/IPoolObject.h"

namespace Orbek::Extra::Pooling {
namespace {

IPoolObject* PoolObjectOf(platform::SceneObject& object) {
    for (const auto& component : object.components()) {
        if (auto* poolObject = dynamic_cast<IPoolObject*>(component.get())) return poolObject;
    }
    return nullptr;
}

}  // namespace

// The hooks hold a bare this, which works because the asset owns _Pool. The count limits are
// passed only when the pool is first built; a later call clears and refills that same pool.
void ScriptableObjectPool::init() {
    if (_Pool) {
        _Pool->Clear();
    } else {
        platform::ObjectPool<Item>::Hooks hooks;
        hooks.create = [this] { return CreateObject(); };
        hooks.onGet = [this](Item& item) { OnFetch(item); };
        hooks.onRelease = [this](Item& item) { OnRelease(item); };
        hooks.onDestroy = [this](Item& item) { OnPoolObjectDestroy(item); };
        _Pool = std::make_unique<platform::ObjectPool<Item>>(std::move(hooks), true, PoolMinCount, PoolMaxCount);
    }
    AllocateInitialCount();
}

void ScriptableObjectPool::AllocateInitialCount() {
    // All copies are taken before any goes back; releasing each at once would let the next Get
    // hand out the same one. With PoolMinCount 3, three Gets in a row leave three different copies
    // to release.
    std::vector<Item> taken;
    for (int i = 0; i < PoolMinCount; ++i) {
        Item item = _Pool->Get();
        if (item) taken.push_back(item);
    }
    for (Item& item : taken) {
        if (platform::SceneObject* object = item.Get()) Release(*object);
    }
}

platform::SceneObject* ScriptableObjectPool::fetch() {
    if (!_Pool) init();
    Item item = _Pool->Get();
    platform::SceneObject* object = item.Get();
    if (!object) return nullptr;
    if (IPoolObject* poolObject = PoolObjectOf(*object)) poolObject->setPool(this);
    return object;
}

bool ScriptableObjectPool::Holds(const platform::SceneObject& object) const {
    return _Pool && _Pool->Contains(Item(const_cast<platform::SceneObject&>(object)));
}

void ScriptableObjectPool::Release(platform::SceneObject& gameObject) {
    if (!_Pool) return;
    const Item item(gameObject);
    // Deactivating may already give the object back (its disable hook releases it, and a full
    // pool drops it): give it back only once.
    if (gameObject.activeSelf()) {
        // Cleared first, so a match after SetActive can only come from a nested Release of this
        // object.
        lastReleased_ = {};
        gameObject.SetActive(false);
        if (lastReleased_ == item.Id()) return;
    }
    // The callbacks of SetActive may have destroyed the object, and a copy already in the pool
    // must not be queued twice.
    if (!item || _Pool->Contains(item)) return;
    lastReleased_ = item.Id();
    _Pool->Release(item);
}

ScriptableObjectPool::Item ScriptableObjectPool::CreateObject() {
    platform::Template* prefab = PoolPrefab.Get();
    if (!prefab) throw platform::MissingReferenceError("ScriptableObjectPool " + GetName() + " has no PoolPrefab");
    platform::SceneObject& copy = *prefab->Instantiate();
    IPoolObject* poolObject = PoolObjectOf(copy);
    if (!poolObject) {
        // The name is copied out first because the message needs it after the copy is destroyed.
        const std::string name = copy.GetName();
        platform::Engine::Require().DestroyImmediate(copy);
        throw platform::MissingReferenceError("IPoolObject Implementation Not Found! on : " + name);
    }
    poolObject->OnCreate();
    return Item(copy);
}

void ScriptableObjectPool::OnFetch(Item& fetchedObject) {
    if (platform::SceneObject* object = fetchedObject.Get()) {
        if (IPoolObject* poolObject = PoolObjectOf(*object)) poolObject->OnFetch();
    }
}

void ScriptableObjectPool::OnRelease(Item& releasedObject) {
    if (platform::SceneObject* object = releasedObject.Get()) {
        if (IPoolObject* poolObject = PoolObjectOf(*object)) poolObject->OnRelease();
    }
}

void ScriptableObjectPool::OnPoolObjectDestroy(Item& destroyedObject) {
    platform::SceneObject* object = destroyedObject.Get();
    if (!object) return;
    // The callback runs while the object still exists, before the engine is asked to destroy it.
    if (IPoolObject* poolObject = PoolObjectOf(*object)) poolObject->OnPoolObjectDestroy();
    // A dropped copy is gone for good.
    if (platform::Engine* engine = platform::Engine::Current()) engine->Destroy(*object);
}

STRONDEL_REGISTER(ScriptableObjectPool, "ScriptableObjectPool", platform::TypeKind::DataAsset)
    .Field("PoolPrefab", &ScriptableObjectPool::PoolPrefab)
    .Field("PoolMinCount", &ScriptableObjectPool::PoolMinCount)
    .Field("PoolMaxCount", &ScriptableObjectPool::PoolMaxCount)
    .Method("init", &ScriptableObjectPool::init);

}  // namespace Orbek::Extra::Pooling
