#pragma once

#include <glm/vec3.hpp>

class SkillArgument;

// A projectile a turret fires with its own spawn record, the aim and the aimed point.
class ISpawnProjectile {
public:
    virtual ~ISpawnProjectile() = default;
    virtual void SetArgs(SkillArgument* Arg, const glm::vec3& Direction, const glm::vec3& target) = 0;
};
