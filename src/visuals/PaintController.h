#pragma once

#include <glm/vec3.hpp>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"

class IncrementingProperty;

// Leaves a trail of damaging paint behind its object: a splash every `maxtime` seconds, or as soon
// as the object has gone 5 units from the last one, with the levelled damage of
// `incrementingProperty`.
class PaintController : public platform::Behaviour {
public:
    platform::Handle<platform::SceneObject> splash;
    float wait = 0.0f;
    float maxtime = 1.0f;
    float distance = 0.0f;
    glm::vec3 lastpoint{0.0f};
    platform::Handle<IncrementingProperty> incrementingProperty;

    static constexpr float kSpacing = 5.0f;

    void OnEnable() override { wait = maxtime; }
    void OnLateUpdate() override;
    void Paint();
};
