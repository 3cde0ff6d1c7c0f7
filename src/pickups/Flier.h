#pragma once

#include "platform/objects/Behaviour.h"

// A reward that flies to the player once it is closer than `v` units and is granted on arrival.
class Flier : public platform::Behaviour {
public:
    virtual void Setup(float v) = 0;

protected:
    Flier() = default;
};
