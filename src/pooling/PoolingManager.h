#pragma once

#include <map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/base/RingQueue.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "pooling/PoolElement.h"
#include "pooling/PoolID.h"
#include "pooling/ScriptablePooling.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

namespace Orbek::Managers {

// One first-in first-out queue of inactive objects per PoolID, filled at start-up from the pool
// table; objects are handed out placed and activated and come back when deactivated.
class PoolingManager : public platform::Behaviour {
public:
    platform::Handle<Pool::ScriptablePooling> poolingData;
    platform::Handle<platform::Transform> poolParent;
    PoolID testPoolId = PoolID::Currency;
    std::vector<platform::Handle<Pool::PoolElement>> parentsChangedPoolObjects;
    std::map<PoolID, platform::RingQueue<platform::Handle<platform::SceneObject>>> objectPools;

    void Initialize();

    // Each returns none (with a log line) when the pool is empty and cannot grow.
    // The object handed out is activated inside the call, and its callbacks may destroy it: the
    // handle then reads none.
    platform::Handle<platform::SceneObject> GetGameObjectById(PoolID poolId, const glm::vec3& position,
                                                              const glm::quat& rotation);
    platform::Handle<platform::SceneObject> GetGameObjectById(PoolID poolId);
    platform::Handle<platform::SceneObject> GetGameObjectById(PoolID poolId,
                                                              const platform::Transform& objectTransform);
    platform::Handle<platform::SceneObject> GetGameObjectById(PoolID poolId, const glm::vec3& position);
    platform::SceneObject* GetParticleById(PoolID poolId, const glm::vec3& position, const glm::vec3& targetScale,
                                           const platform::Transform* parentInfo);
    platform::SceneObject* GetParticleById(PoolID poolId, const platform::Transform& referance);
    platform::SceneObject* GetParticleById(PoolID poolId, const platform::Transform& referance,
                                           const glm::vec3& targetScale);

    // Re-parents under poolParent and queues, without deactivating.
    void GoBackToPool(platform::SceneObject& poolObject);
    // Queues the element's object as it is.
    void GoBackToPool(Pool::PoolElement& elementToGoBackToPool);
    // Deactivates and queues.
    void GoBackToPool(PoolID poolId, platform::SceneObject& objectToAddPool);

    void PoolElementParentChanged(Pool::PoolElement& parentChangedObject);
    void OnPoolElementDestroyed(Pool::PoolElement& destroyedPoolElement);
    platform::SceneObject* GetTestGameObject();

    // The level-end reset, on LevelRestart and LevelFinish.
    void ResetPool(Events::EventArgs* args);

    std::size_t QueuedCount(PoolID poolId) const;

private:
    void Enqueue(PoolID poolId, platform::SceneObject& object);
    platform::SceneObject* Grow(PoolID poolId, const glm::vec3& position, const glm::quat& rotation);

    bool initialized_ = false;
};

}  // namespace Orbek::Managers
