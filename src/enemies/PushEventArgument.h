#pragma once

#include <glm/vec3.hpp>

#include "framework/events/EventArgs.h"

// A push from `center`: `strength` units per second there, none at `range`, losing `damp` per
// second. `isDirect` means the sender already chose the enemy: no range or strength test.
class PushEventArgument : public Orbek::Managers::Events::EventArgs {
public:
    glm::vec3 center{0.0f};
    float strength = 0.0f;
    float damp = 0.0f;
    float range = 0.0f;
    bool isDirect = false;
};
