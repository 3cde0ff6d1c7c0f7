#pragma once

#include "framework/boot/QoMonoBehaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Transform.h"

// Keeps its object at the offset from `follow` it had when it started.
class CameraSimpleFollow : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    platform::Handle<platform::Transform> follow;
    glm::vec3 offset{0.0f};
    bool running = false;

    void OnStart() override;
    void OnUpdate() override;
    void OnSceneLoadComplete() override {}
};
