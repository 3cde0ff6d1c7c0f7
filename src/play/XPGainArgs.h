#pragma once

#include "framework/events/EventArgs.h"

// Experience gained, carried by the level's experience event (OnXPPickUp).
class XPGainArgs : public Orbek::Managers::Events::EventArgs {
public:
    XPGainArgs() = default;
    explicit XPGainArgs(float amount) : Amount(amount) {}

    float Amount = 0.0f;
};
