#pragma once

#include "platform/objects/Behaviour.h"

// Asks the camera on its object for a depth-and-normals texture each time it is enabled.
class RenderDepth : public platform::Behaviour {
public:
    void OnEnable() override;
};
