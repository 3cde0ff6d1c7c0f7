/*
 * Works out the particles to draw from each system's counts, clock and settings, with no state
 * kept per particle. A particle's number and its system's id are hashed into a seed, which gives
 * the same starting point each frame. Build turns that point and the computed age into a
 * billboard.
 */
#include "platform/rendering/ParticleList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>

#include "platform/objects/SceneObject.h"
#include "platform/presentation/ParticleSystem.h"

namespace platform {
namespace {

std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

float Unit(std::uint32_t& state) {
    // Mix maps 0 to 0, so without the added constant a zero state would never change.
    state = Mix(state + 0x9e3779b9u);
    // The top 24 bits fit a float exactly, so the result runs from 0 up to, but never reaching, 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

// A point inside the unit ball, fixed by the seed.
glm::vec3 InBall(std::uint32_t seed) {
    std::uint32_t state = seed;
    for (int tries = 0; tries < 8; ++tries) {
        // Braces fix the order of the three draws, so a seed gives the same point with every
        // compiler. Points in the cube but outside the ball are drawn again; about 0.3% of seeds
        // miss eight times and get the centre.
        const glm::vec3 p{Unit(state) * 2.0f - 1.0f, Unit(state) * 2.0f - 1.0f, Unit(state) * 2.0f - 1.0f};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
    return glm::vec3(0.0f);
}

}  // namespace

void ParticleList::Build() {
    items_.clear();
    ParticleSystem::ForEachInCycle([this](const ParticleSystem& system) {
        const int alive = std::min(system.ParticleCount(), kMaxPerSystem);
        if (alive <= 0) return;
        const int emitted = system.EmittedCount();
        const float lifetime =
            std::isfinite(system.startLifetime) && system.startLifetime > 0.0f ? system.startLifetime : 1.0f;
        const float rate = std::isfinite(system.rateOverTime) ? system.rateOverTime : 0.0f;
        const float radius = std::isfinite(system.shapeRadius) ? std::max(0.0f, system.shapeRadius) : 0.0f;
        const glm::vec3 centre = system.transform().position();
        const std::uint32_t seed = Mix(system.Id().index * 2654435761u + system.Id().generation);
        for (int i = 0; i < alive; ++i) {
            // With 10 emitted and 3 alive, k runs 9, 8, 7. A particle keeps its number as others
            // are born, and so its seed.
            const int k = emitted - 1 - i;  // the newest first
            // Steady emission: particle k is 1 / rate younger than particle k - 1.
            const float age = rate > 0.0f ? std::min(1.0f, static_cast<float>(i) / rate / lifetime)
                                          : std::min(1.0f, system.time() / lifetime);
            Billboard& b = items_.emplace_back();
            b.position = centre + radius * InBall(seed ^ Mix(static_cast<std::uint32_t>(k))) + glm::vec3(0, age, 0);
            b.size = 0.1f + 0.3f * (1.0f - age);
            b.age = age;
        }
    });
}

}  // namespace platform
