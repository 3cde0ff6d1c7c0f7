#pragma once

#include <glm/vec3.hpp>

#include "platform/base/LayerMask.h"

namespace platform {
class SceneObject;
}

// The tests an area skill's executor makes on its enemy, all in 3D.
class AreaTest {
public:
    AreaTest() = delete;
    // Distance strictly below `range`.
    static bool InRange(const glm::vec3& enemy, const glm::vec3& caster, float range);
    // The signed angle, in degrees, from the caster's forward to the enemy (sign from the world up
    // axis; 0 when either vector is zero). `toEnemy` receives enemy - caster.
    static float SignedAngle(const glm::vec3& enemy, const glm::vec3& caster, const glm::vec3& forward,
                             glm::vec3& toEnemy);
    // Inside a sector of full opening `angle` around forward. A multiple of 360 (0 included) has
    // no limit.
    static bool InSector(float angle, float signedAngle);
    static bool SectorIsFull(float angle);
    // The same tests against a skill's caster; both fail without one.
    static bool InCasterRange(const glm::vec3& enemy, const platform::SceneObject* caster, float range);
    // `signedAngle` and `toEnemy` receive what SignedAngle gives, unless the sector is full.
    static bool InCasterSector(const glm::vec3& enemy, const platform::SceneObject* caster, float angle,
                               float& signedAngle, glm::vec3& toEnemy);
    static bool OnLayer(platform::LayerMask mask, int layer) { return mask.Contains(layer); }
};
