#pragma once

#include "platform/cameras/Camera.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

// Asks the camera on its object for a depth texture when it starts.
class DepthTexture : public platform::Behaviour {
public:
    platform::Handle<platform::Camera> cam;

    void OnStart() override;
};
