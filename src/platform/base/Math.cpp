/*
 * Provides rotation conversions, vector and scalar helpers, and float-to-int conversions that
 * saturate. Euler and ToEuler are a pair and must agree on the rotation order. The rounding
 * functions all pass through SaturateToInt, which holds the range rules in one place.
 */
#include "platform/base/Math.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace platform {

glm::quat Math::Euler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, Right());
    const glm::quat qy = glm::angleAxis(r.y, Up());
    const glm::quat qz = glm::angleAxis(r.z, Forward());
    // The rightmost factor acts first: Z, then X, then Y. ToEuler reads its matrix elements on
    // that assumption, so changing the order here breaks it.
    return qy * qx * qz;
}

glm::vec3 Math::ToEuler(const glm::quat& q) {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    const float sinX = -m[2][1];
    float x, y, z;
    // Beyond this limit, about 89.7 degrees of pitch, yaw and roll turn about nearly the same axis
    // and cannot be told apart. The other branch sets roll to zero and puts the whole turn into
    // yaw.
    if (std::fabs(sinX) < 0.99999f) {
        x = std::asin(Clamp(sinX, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float radians) {
        float deg = glm::degrees(radians);
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        // Adding 360 to a tiny negative angle can round to exactly 360, which would fall outside
        // the half-open range.
        if (deg >= 360.0f) deg -= 360.0f;
        return deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

glm::quat Math::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = Normalized(forward);
    // Normalized returns zero for a vector too short to give a direction; the result is then the
    // identity rotation.
    if (f == glm::vec3(0.0f)) return glm::quat(1, 0, 0, 0);
    glm::vec3 r = glm::cross(up, f);
    // The cross product vanishes when up is parallel to the view direction. Looking straight up
    // with the default up, f.y is 1, so Forward() replaces it and the right axis becomes -X.
    if (glm::dot(r, r) < 1e-10f) r = glm::cross(std::fabs(f.y) < 0.9f ? Up() : Forward(), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

glm::vec3 Math::Normalized(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

float Math::Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Math::Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Math::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Equal ends would divide by zero, so they give 0.
float Math::InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

int Math::SaturateToInt(double value) {
    if (std::isnan(value)) return 0;
    // The limits are tested before the cast because converting an out-of-range floating-point
    // value to int is undefined.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int Math::FloorToInt(float v) { return SaturateToInt(std::floor(static_cast<double>(v))); }
int Math::CeilToInt(float v) { return SaturateToInt(std::ceil(static_cast<double>(v))); }
int Math::RoundToInt(float v) { return SaturateToInt(std::round(static_cast<double>(v))); }

int Math::NonNegativeModulo(long long value, int m) {
    if (m <= 0) return 0;
    long long r = value % m;
    // The % operator takes the sign of the value: -7 % 3 is -1, and adding 3 gives 2.
    if (r < 0) r += m;
    return static_cast<int>(r);
}

int Math::SaturatingAdd(int a, long long b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace platform
