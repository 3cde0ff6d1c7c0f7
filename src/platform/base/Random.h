#pragma once

#include <cstdint>
#include <random>

#include <glm/vec3.hpp>

namespace platform {

// The game's one random source. Seedable, so headless runs and tests are reproducible.
class Random {
public:
    static void Seed(std::uint32_t seed);
    // Uniform integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // Uniform float between the bounds, both included; the bounds may come in either order.
    static float Range(float min, float max);
    // Uniform in [0, 1].
    static float Value();
    static glm::vec3 InsideUnitSphere();
    static glm::vec3 OnUnitSphere();

private:
    static std::mt19937& Engine();
    static std::uint32_t Next32();
};

}  // namespace platform
