#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {

// Y is up, +Z is forward, +X is right. Euler angles are degrees, applied Z, then X, then Y.
class Math {
public:
    static constexpr glm::vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr glm::vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr glm::vec3 Right() { return {1.0f, 0.0f, 0.0f}; }

    static glm::quat Euler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& rotation);  // each angle in [0, 360)
    // Rotation whose forward is `forward` and whose up is as close to `up` as possible.
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = Up());

    static glm::vec3 Normalized(const glm::vec3& v);  // zero for a vector shorter than 1e-5
    static float Clamp01(float v);
    static float Clamp(float v, float lo, float hi);
    static float Lerp(float a, float b, float t);  // t clamped to [0, 1]
    static float InverseLerp(float a, float b, float v);
    // Float to int: NaN gives 0, everything else saturates to the int range (never undefined).
    static int SaturateToInt(double value);
    static int FloorToInt(float v);
    static int CeilToInt(float v);
    static int RoundToInt(float v);  // halves away from zero
    // Remainder with the sign of the divisor: NonNegativeModulo(-1, 3) == 2. Returns 0 for m <= 0.
    static int NonNegativeModulo(long long value, int m);
    // 64-bit sum saturated to the int range.
    static int SaturatingAdd(int a, long long b);
};

}  // namespace platform
