#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Transform.h"

// Keeps this object on `stackpos` (world position and rotation), every frame.
class StackFollow : public platform::Behaviour {
public:
    platform::Handle<platform::Transform> stackpos;
    void OnUpdate() override;
};
