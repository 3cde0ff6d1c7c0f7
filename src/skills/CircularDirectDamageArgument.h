#pragma once

#include <glm/vec3.hpp>

#include "framework/events/EventArgs.h"

// Area damage raised with DirectDamage: every damage applier closer than `range` to `center`
// takes `damage`. The raiser keeps one record and refills it with `set`.
class CircularDirectDamageArgument : public Orbek::Managers::Events::EventArgs {
public:
    float damage = 0.0f;
    float range = 0.0f;
    glm::vec3 center{0.0f};

    CircularDirectDamageArgument() = default;
    CircularDirectDamageArgument(float damage, float range, const glm::vec3& center)
        : damage(damage), range(range), center(center) {}
    void set(float damage, float range, const glm::vec3& center) {
        this->damage = damage;
        this->range = range;
        this->center = center;
    }
};
