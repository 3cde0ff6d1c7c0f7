/*
 * Hands out scene objects by PoolID and takes them back for reuse. Initialize fills a queue per
 * table entry with deactivated copies. GetGameObjectById takes from the front of a queue, or lets
 * Grow make a copy when nothing usable is left, then activates the object. Returned objects pass
 * through Enqueue, which refuses one that is already waiting. ResetPool, run by the level events,
 * moves strays back under poolParent and deactivates what is active there, which lets the elements
 * queue themselves.
 */
#include "pooling/PoolingManager.h"

#include <string>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/Listener.h"
#include "platform/base/Log.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/scenes/Template.h"

namespace Orbek::Managers {
namespace {

// The identity rotation; the constructor takes w first.
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

void PoolingManager::Initialize() {
    if (initialized_) return;
    // Set before the work, so a repeated call returns at once; a second fill would add another set
    // of copies and register the listeners again.
    initialized_ = true;
    Pool::ScriptablePooling* table = poolingData.Get();
    if (!table) {
        platform::Log::Error("PoolingManager: no pool table (poolingData) is set; every pool starts empty");
    } else {
        for (std::size_t i = 0; i < table->poolObjects.size(); ++i) {
            // The position in the table picks the pool, not poolName: entry 6 fills
            // PoolID::CannonBall.
            const PoolID id = static_cast<PoolID>(i);
            // Indexing the map creates the empty queue, so even an entry without a template has
            // one.
            objectPools[id];
            const Pool::PoolObject& entry = table->poolObjects[i];
            platform::Template* prefab = entry.objectPrefab.Get();
            if (!prefab) {
                // A missing template is an error only when the entry asks for copies.
                if (entry.objectCount > 0) {
                    platform::Log::Error("PoolingManager: pool " + std::string(PoolIDName(id)) + " has no template");
                }
                continue;
            }
            for (int n = 0; n < entry.objectCount; ++n) {
                // Read from the handle on each round, since callbacks of the previous copy may
                // have destroyed the parent.
                platform::Transform* parent = poolParent.Get();
                const platform::Handle<platform::SceneObject> copy =
                    parent ? prefab->Instantiate(*parent) : prefab->Instantiate();
                // An active template's copy has already been enabled: it must know its pool before
                // it is deactivated (so a copy that comes back by itself goes to this pool), and
                // nothing its first activation scheduled may outlive the fill.
                if (auto* element = copy->GetComponent<Pool::PoolElement>()) {
                    element->Initialize(entry.goBackOnDisable, id);
                    element->CancelCalls();
                }
                copy->SetActive(false);
                // Its disabled callbacks may have destroyed it: a destroyed copy is not queued.
                if (platform::SceneObject* kept = copy.Get()) Enqueue(id, *kept);
            }
        }
    }
    if (auto* bus = MainManager::Instance() ? MainManager::Instance()->eventManager.get() : nullptr) {
        bus->Register(EventTypes::LevelRestart, Events::Listener::Of<&PoolingManager::ResetPool>(this), false);
        bus->Register(EventTypes::LevelFinish, Events::Listener::Of<&PoolingManager::ResetPool>(this), false);
    } else {
        platform::Log::Error("PoolingManager: no event bus; pools will not be reset at level ends");
    }
}

void PoolingManager::Enqueue(PoolID poolId, platform::SceneObject& object) {
    auto& queue = objectPools[poolId];
    // An object given back twice (once as it is, once by its deactivation) is queued once.
    Pool::PoolElement* element = object.GetComponent<Pool::PoolElement>();
    if (element) {
        // The flag does not say which pool holds the element: while it waits in one, it is refused
        // by every other too.
        if (element->queued_) return;
        element->queued_ = true;
    } else {
        // Without a PoolElement there is no flag to check, so the queue is searched, which takes
        // longer as it grows.
        for (std::size_t i = 0; i < queue.size(); ++i) {
            if (queue[i].Get() == &object) return;
        }
    }
    queue.emplace_back(object);
}

// Counts entries, including those whose object has been destroyed since; GetGameObjectById drops
// these only when it reaches them.
std::size_t PoolingManager::QueuedCount(PoolID poolId) const {
    auto it = objectPools.find(poolId);
    return it == objectPools.end() ? 0 : it->second.size();
}

// Finds the entry by poolName, not by position as Initialize does, so an entry with a mismatched
// name fills at the start but cannot grow. The copy goes straight to the caller and is not queued
// here.
platform::SceneObject* PoolingManager::Grow(PoolID poolId, const glm::vec3& position, const glm::quat& rotation) {
    Pool::ScriptablePooling* table = poolingData.Get();
    const std::string_view name = PoolIDName(poolId);
    if (table) {
        for (const Pool::PoolObject& entry : table->poolObjects) {
            if (entry.poolName != name) continue;
            platform::Template* prefab = entry.objectPrefab.Get();
            // The first entry with the name decides; without a template the search ends in the
            // error below.
            if (!prefab) break;
            platform::SceneObject& copy = *prefab->Instantiate(position, rotation, poolParent.Get());
            if (auto* element = copy.GetComponent<Pool::PoolElement>()) {
                element->Initialize(entry.goBackOnDisable, poolId);
            }
            return &copy;
        }
    }
    platform::Log::Error("PoolingManager: pool " + std::string(name.empty() ? "?" : name) +
                         " is empty and no pool entry named so can grow it; nothing is handed out");
    return nullptr;
}

platform::Handle<platform::SceneObject> PoolingManager::GetGameObjectById(PoolID poolId, const glm::vec3& position,
                                                                          const glm::quat& rotation) {
    auto& queue = objectPools[poolId];
    platform::SceneObject* object = nullptr;
    while (!queue.empty() && !object) {
        object = queue.front().Get();  // a destroyed entry is skipped, never handed out
        queue.pop_front();
    }
    if (object) {
        // Cleared before activation, so an object that is deactivated again during its own enable
        // callbacks can be queued.
        if (auto* element = object->GetComponent<Pool::PoolElement>()) element->queued_ = false;
    }
    if (object) {
        // Placed while still inactive, so the enable callbacks already see the new position and
        // rotation.
        object->transform().SetPositionAndRotation(position, rotation);
    } else {
        object = Grow(poolId, position, rotation);
        if (!object) return {};
    }
    // Taken before activation, whose callbacks may destroy the object; the caller then gets an
    // empty handle, not a dangling pointer.
    const platform::Handle<platform::SceneObject> handed(object);
    object->SetActive(true);
    return handed;
}

platform::Handle<platform::SceneObject> PoolingManager::GetGameObjectById(PoolID poolId) {
    return GetGameObjectById(poolId, glm::vec3(0.0f), kNoRotation);
}

platform::Handle<platform::SceneObject> PoolingManager::GetGameObjectById(PoolID poolId,
                                                                          const platform::Transform& objectTransform) {
    return GetGameObjectById(poolId, objectTransform.position(), objectTransform.rotation());
}

platform::Handle<platform::SceneObject> PoolingManager::GetGameObjectById(PoolID poolId, const glm::vec3& position) {
    return GetGameObjectById(poolId, position, kNoRotation);
}

// With parentInfo the object becomes its sibling, not its child, and takes its local position in
// place of the position passed in.
platform::SceneObject* PoolingManager::GetParticleById(PoolID poolId, const glm::vec3& position,
                                                       const glm::vec3& targetScale,
                                                       const platform::Transform* parentInfo) {
    const platform::Handle<platform::SceneObject> handed = GetGameObjectById(poolId, position);
    // Null when the pool gave nothing or when activation destroyed the object.
    platform::SceneObject* object = handed.Get();
    if (!object) return nullptr;
    object->transform().SetLocalScale(targetScale);
    if (parentInfo) {
        object->transform().SetParent(parentInfo->parent(), true);
        // Its parent-changed callbacks may have destroyed it.
        object = handed.Get();
        if (!object) return nullptr;
        object->transform().SetLocalPosition(parentInfo->localPosition());
    }
    if (auto* particles = object->GetComponent<platform::ParticleSystem>()) particles->Play();
    return object;
}

// Only the position of the reference is used; the rotation is the identity and the scale is 1.
platform::SceneObject* PoolingManager::GetParticleById(PoolID poolId, const platform::Transform& referance) {
    return GetParticleById(poolId, referance.position(), glm::vec3(1.0f), nullptr);
}

platform::SceneObject* PoolingManager::GetParticleById(PoolID poolId, const platform::Transform& referance,
                                                       const glm::vec3& targetScale) {
    return GetParticleById(poolId, referance.position(), targetScale, nullptr);
}

// The object's own PoolElement names the pool; an object without one is moved under poolParent but
// not queued.
void PoolingManager::GoBackToPool(platform::SceneObject& poolObject) {
    poolObject.transform().SetParent(poolParent.Get(), true);
    if (auto* element = poolObject.GetComponent<Pool::PoolElement>()) Enqueue(element->poolId, poolObject);
}

// Leaves the parent as it is: an element that was moved elsewhere stays there until ResetPool
// brings it back.
void PoolingManager::GoBackToPool(Pool::PoolElement& elementToGoBackToPool) {
    Enqueue(elementToGoBackToPool.poolId, elementToGoBackToPool.gameObject());
}

void PoolingManager::GoBackToPool(PoolID poolId, platform::SceneObject& objectToAddPool) {
    // With goBackOnDisable set, deactivating an active element already queues it under its own
    // poolId. The Enqueue below then finds the flag set and adds nothing, so the element's id wins
    // over the argument.
    objectToAddPool.SetActive(false);
    Enqueue(poolId, objectToAddPool);
}

// An element moved twice is listed twice, and ResetPool then just sets the same parent again.
void PoolingManager::PoolElementParentChanged(Pool::PoolElement& parentChangedObject) {
    parentsChangedPoolObjects.emplace_back(parentChangedObject);
}

void PoolingManager::OnPoolElementDestroyed(Pool::PoolElement& destroyedPoolElement) {
    platform::Log::Info("element Destroyed : " + destroyedPoolElement.ToString());
}

platform::SceneObject* PoolingManager::GetTestGameObject() { return GetGameObjectById(testPoolId).Get(); }

void PoolingManager::ResetPool(Events::EventArgs*) {
    platform::Transform* parent = poolParent.Get();
    // Moved to a local first, because SetParent runs callbacks that may add to the member while
    // the loop walks the list. A moved-from vector has no guaranteed content, hence the clear.
    auto moved = std::move(parentsChangedPoolObjects);
    parentsChangedPoolObjects.clear();
    if (!parent) return;
    for (const auto& handle : moved) {
        if (Pool::PoolElement* element = handle.Get()) element->transform().SetParent(parent, true);
    }
    // Gathered as handles before the first deactivation, since each one runs callbacks that may
    // destroy or move other elements.
    std::vector<platform::Handle<Pool::PoolElement>> active;
    for (Pool::PoolElement* element : parent->gameObject().GetComponentsInChildren<Pool::PoolElement>(false)) {
        if (element->gameObject().activeInHierarchy()) active.emplace_back(element);
    }
    for (const auto& handle : active) {
        // Elements with goBackOnDisable queue themselves from OnDisable here; the others are only
        // switched off.
        if (Pool::PoolElement* element = handle.Get()) element->gameObject().SetActive(false);
    }
}

STRONDEL_REGISTER(PoolingManager, "PoolingManager", platform::TypeKind::Component)
    .Field("poolingData", &PoolingManager::poolingData)
    .Field("poolParent", &PoolingManager::poolParent)
    .Field("testPoolId", &PoolingManager::testPoolId)
    .Method("Initialize", &PoolingManager::Initialize)
    .Method("GetTestGameObject", &PoolingManager::GetTestGameObject);

}  // namespace Orbek::Managers
