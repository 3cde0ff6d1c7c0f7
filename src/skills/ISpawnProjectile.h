#pragma once

#include <glm/vec3.hpp>

class SkillArgument;

// A projectile a placed object fires: the spawn record (possibly none), the flight direction and
// the aimed point.
class ISpawnProjectile {
public:
    virtual ~ISpawnProjectile() = default;
    virtual void SetArgs(SkillArgument* Arg, const glm::vec3& Direction, const glm::vec3& target) = 0;
};
