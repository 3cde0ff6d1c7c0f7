/*
 * Throws pooled objects upwards in timed batches. StartEjecting feeds the authored settings to
 * SpawnLoop, which records the debt in ObjectsToEject, launches a batch and books its own next
 * call through Delayer while at least one object is owed. OnDisable uses pending_ and delayerID to
 * cancel a booked call, which ends the chain until SpawnLoop is called again.
 */
#include "pickups/Ejector.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "framework/boot/MainManager.h"
#include "framework/timers/Delayer.h"
#include "platform/base/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/GameParameters.h"
#include "pooling/PoolingManager.h"

namespace {

// Floor of a float that may not fit an int: NaN gives 0, the rest is clamped.
std::int32_t SaturatingFloor(float value) {
    if (std::isnan(value)) return 0;
    // A double holds every 32-bit int exactly, so both bounds compare without rounding and the
    // final cast only sees values in range: 3.7 gives 3, 1e12 gives the largest int.
    const double f = std::floor(static_cast<double>(value));
    if (f <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (f >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(f);
}

}  // namespace

glm::vec3 Ejector::Direction() {
    glm::vec3 d = platform::Random::InsideUnitSphere();
    const float length = glm::length(d);
    // Dividing by a length near zero would give huge or NaN parts; the zero vector used instead
    // becomes (0, 1, 0) below, straight up.
    d = length > 0.00001f ? d / length : glm::vec3(0.0f);
    // Puts y between 1 and 2 so that every throw climbs. The result is not unit length: (0.6,
    // -0.8, 0) becomes (0.6, 1.8, 0), about 1.9 long, so pieces leave faster than the speed asked
    // for.
    d.y = std::abs(d.y) + 1.0f;
    TempV3 = d;
    return d;
}

void Ejector::SpawnLoop(bool first, float speed, std::int32_t count, std::int32_t max, float coolDown, PoolID pool) {
    if (first) {
        ejectCooldown = coolDown;
        ejectCount = count;
        ejectMax = max;
        ejectSpeed = speed;
        poolId = pool;
        ObjectsToEject = static_cast<float>(max);
    }
    GameParameters* params = GameParameters::TryInstance();
    // Outside Playing nothing is ejected or deducted, yet the delay below is still booked, so the
    // debt waits for play to resume.
    if (params && params->State == GameState::Playing) {
        const std::int32_t owed = SaturatingFloor(ObjectsToEject);
        const std::int32_t batch = count <= owed ? count : owed;
        countStep = batch;
        IncrementingProperty* gain = income.Get();
        const float incomeValue = gain ? gain->GetValue() : 1.0f;
        // Each ejected object pays off one and earns back income minus one: 10 owed, a batch of 4
        // and an income of 1.5 leave 10 - 4 + 2 = 8.
        ObjectsToEject = ObjectsToEject - static_cast<float>(batch) + (incomeValue - 1.0f) * static_cast<float>(batch);
        Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
        Orbek::Managers::PoolingManager* pools = main ? main->PoolingManager() : nullptr;
        for (std::int32_t i = 0; i < batch && pools; ++i) {
            platform::SceneObject* object = pools->GetGameObjectById(poolId).Get();
            if (!object) continue;
            TempObject = object;
            object->transform().SetPosition(glm::vec3(0.0f, 2.0f, 0.0f));
            if (auto* body = object->GetComponent<platform::Rigidbody>()) body->velocity = Direction() * speed;
        }
    }
    // Matches the floor above: a remainder such as 0.5 would only give an empty batch.
    if (ObjectsToEject >= 1.0f) {
        pending_ = true;
        delayerID = Orbek::Utility::Delayer::Delay(*this, coolDown, [this] {
            // Cleared before the call, because SpawnLoop may set it again for the next delay.
            pending_ = false;
            SpawnLoop(false, 5.0f, 1, 100, 10.0f, PoolID::Coin);
        });
    }
}

void Ejector::StartEjecting() { SpawnLoop(true, ejectSpeed, ejectCount, ejectMax, ejectCooldown, poolId); }

void Ejector::OnDisable() {
    // delayerID keeps its old value after a delay has fired, so pending_ decides whether there is
    // one to cancel.
    if (!pending_) return;
    pending_ = false;
    Orbek::Utility::Delayer::CancelDelay(delayerID);
}

STRONDEL_REGISTER(Ejector, "Ejector", platform::TypeKind::Component)
    .Field("poolId", &Ejector::poolId)
    .Field("income", &Ejector::income)
    .Field("ejectSpeed", &Ejector::ejectSpeed)
    .Field("ejectCount", &Ejector::ejectCount)
    .Field("ejectMax", &Ejector::ejectMax)
    .Field("ejectCooldown", &Ejector::ejectCooldown)
    .Method("StartEjecting", &Ejector::StartEjecting);
