#pragma once

#include <glm/vec3.hpp>

#include "framework/events/EventArgs.h"

// Walking speed times `strength` for `duration` seconds, for enemies within `range` of `center`.
class SlowDownEventArgument : public Orbek::Managers::Events::EventArgs {
public:
    glm::vec3 center{0.0f};
    float strength = 1.0f;
    float range = 0.0f;
    float duration = 0.0f;
};
