#pragma once

#include <glm/vec3.hpp>

#include "framework/events/EventArgs.h"

// Area damage raised with DirectDamage: everything strictly within `range` of `center` takes
// `damage`. Weapons keep one and refill it before each raise.
class CircularDirectDamageArgument : public Orbek::Managers::Events::EventArgs {
public:
    float damage = 0.0f;
    float range = 0.0f;
    glm::vec3 center{0.0f};

    CircularDirectDamageArgument() = default;
    CircularDirectDamageArgument(float damage_, float range_, const glm::vec3& center_)
        : damage(damage_), range(range_), center(center_) {}

    void set(float damage_, float range_, const glm::vec3& center_) {
        damage = damage_;
        range = range_;
        center = center_;
    }
};
