#pragma once

#include "framework/boot/QoMonoBehaviour.h"
#include "platform/cameras/Camera.h"
#include "platform/objects/Handle.h"

// Turns its object to face the same way as the camera every frame, so a flat picture reads
// straight on from any view.
class Billboard : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    platform::Handle<platform::Camera> Cam;

    void OnSceneLoadComplete() override;
    void OnLateUpdate() override;
};
