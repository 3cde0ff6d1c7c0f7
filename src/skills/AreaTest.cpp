/*
 * Plain geometry decides whether an enemy lies within a caster's range and sector. The caster
 * versions read the transform and hand its position and forward to the point versions; SignedAngle
 * yields the angle that InSector then compares.
 */
#include "skills/AreaTest.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"

bool AreaTest::InRange(const glm::vec3& enemy, const glm::vec3& caster, float range) {
    return glm::distance(enemy, caster) < range;
}

float AreaTest::SignedAngle(const glm::vec3& enemy, const glm::vec3& caster, const glm::vec3& forward,
                            glm::vec3& toEnemy) {
    toEnemy = enemy - caster;
    const double root =
        std::sqrt(static_cast<double>(glm::dot(toEnemy, toEnemy)) * static_cast<double>(glm::dot(forward, forward)));
    // A zero vector has no direction, so this leaves before the division below.
    if (root < 1e-15) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would give NaN.
    const double cosine = std::clamp(static_cast<double>(glm::dot(toEnemy, forward)) / root, -1.0, 1.0);
    const float unsignedAngle = static_cast<float>(std::acos(cosine)) * 57.29578f;
    // With forward (0,0,1) and toEnemy (1,0,0) the cross product is (0,-1,0), so side is -1 and
    // the result -90.
    const float side = glm::dot(glm::vec3(0.0f, 1.0f, 0.0f), glm::cross(toEnemy, forward));
    return side < 0.0f ? -unsignedAngle : unsignedAngle;
}

bool AreaTest::SectorIsFull(float angle) { return std::fmod(angle, 360.0f) == 0.0f; }

// Half the opening lies on each side: 90 accepts 44 and -44 but not 45.
bool AreaTest::InSector(float angle, float signedAngle) { return std::fabs(signedAngle) < angle * 0.5f; }

bool AreaTest::InCasterRange(const glm::vec3& enemy, const platform::SceneObject* caster, float range) {
    return caster && InRange(enemy, caster->transform().position(), range);
}

bool AreaTest::InCasterSector(const glm::vec3& enemy, const platform::SceneObject* caster, float angle,
                              float& signedAngle, glm::vec3& toEnemy) {
    if (!caster) return false;
    if (SectorIsFull(angle)) return true;
    signedAngle = SignedAngle(enemy, caster->transform().position(), caster->transform().forward(), toEnemy);
    return InSector(angle, signedAngle);
}
