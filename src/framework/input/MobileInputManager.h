#pragma once

#include "platform/objects/Behaviour.h"

// Placeholder for a touch-specific input manager; InputManager serves every pointer today.
class MobileInputManager : public platform::Behaviour {};
