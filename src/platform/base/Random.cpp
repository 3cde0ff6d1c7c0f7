/*
 * Draws every random number from one shared Mersenne Twister through Next32. The integer and float
 * ranges build on that draw, and the sphere functions build on the float range. Each call
 * therefore advances the same sequence, and adding or removing one shifts all later results.
 */
#include "platform/base/Random.h"

#include <cmath>

namespace platform {

std::mt19937& Random::Engine() {
    // The fixed seed makes a run that never calls Seed repeat the same sequence.
    static std::mt19937 engine(0x5eed5eedu);
    return engine;
}

std::uint32_t Random::Next32() { return static_cast<std::uint32_t>(Engine()()); }

void Random::Seed(std::uint32_t seed) { Engine().seed(seed); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Rejection sampling keeps the draw exactly uniform and the sequence the same on every platform.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // The largest multiple of span that fits in 32 bits. For a span of 10 it is 4294967290, so the
    // top six draws are retried; keeping them would favour the remainders 0 to 5.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    do {
        draw = Next32();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::Value() { return static_cast<float>(Next32() / 4294967295.0); }

float Random::Range(float min, float max) {
    const float t = Value();
    const float value = min + (max - min) * t;
    // Rounding must not step outside the bounds.
    const float lo = std::fmin(min, max);
    const float hi = std::fmax(min, max);
    return std::fmin(std::fmax(value, lo), hi);
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        const glm::vec3 p = InsideUnitSphere();
        const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // A point too close to the centre is redrawn, since dividing by its length would be
        // unstable.
        if (length > 1e-4f) return p / length;
    }
}

}  // namespace platform
