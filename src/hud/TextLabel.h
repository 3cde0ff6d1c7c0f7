#pragma once

#include <string>

#include "platform/objects/Behaviour.h"

// A line of HUD text. Game code sets it; the window draws it at its object's place and scale.
class TextLabel : public platform::Behaviour {
public:
    std::string text;
};
