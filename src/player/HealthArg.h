#pragma once

#include "framework/events/EventArgs.h"
#include "player/HealtChangeType.h"

// A change of the player's health, carried by OnHealtChange: points, or a fraction of the
// maximum (0.25 is a quarter).
class HealthArg : public Orbek::Managers::Events::EventArgs {
public:
    HealthArg() = default;
    HealthArg(float change, HealtChangeType changeType) : valueChange(change), type(changeType) {}

    void Set(float change, HealtChangeType changeType) {
        valueChange = change;
        type = changeType;
    }

    float valueChange = 0.0f;
    HealtChangeType type = HealtChangeType::Constant;
};
