#pragma once

#include <memory>

#include "platform/objects/Behaviour.h"
#include "play/XPGainArgs.h"

// Grants experience from a UI control.
class FreeExpButton : public platform::Behaviour {
public:
    std::unique_ptr<XPGainArgs> XPargs;

    void GETEXP(float Exp);
};
