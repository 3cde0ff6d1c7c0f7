#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "pooling/PoolID.h"
#include "skills/IncrementingProperty.h"

// Sprays pooled objects upwards from (0, 2, 0) in batches while the game is Playing. The first
// call sets what is owed; later calls eject one coin every 10 s at speed 5 until less than one is
// owed. With an income of 2 or more the debt never shrinks.
class Ejector : public platform::Behaviour {
public:
    PoolID poolId = PoolID::Coin;
    platform::Handle<IncrementingProperty> income;
    float ObjectsToEject = 0.0f;
    std::int32_t countStep = 0;
    std::int32_t delayerID = 0;
    float ejectSpeed = 0.0f;
    std::int32_t ejectCount = 0;
    std::int32_t ejectMax = 0;
    float ejectCooldown = 0.0f;
    platform::Handle<platform::SceneObject> TempObject;
    glm::vec3 TempV3{0.0f};

    void SpawnLoop(bool first, float ejectSpeed, std::int32_t ejectCount, std::int32_t ejectMax, float ejectCoolDown,
                   PoolID poolId);
    // For the scene to start it: SpawnLoop as a first call with the authored settings above.
    void StartEjecting();

    void OnDisable() override;

private:
    glm::vec3 Direction();

    bool pending_ = false;
};
