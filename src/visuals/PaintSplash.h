#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/physics/Collider.h"

// A patch of damaging paint on the floor, taken from the Paint pool: it lies flat 0.13 above the
// point it was given, hits every enemy within 2.5 units every 0.25 s, and goes back to its pool
// after 3 s. Deactivating it (a level change takes its pool back) cancels its pending hits, so no
// invisible paint goes on hurting anything.
class PaintSplash : public platform::Behaviour {
public:
    float damage = 0.0f;

    static constexpr float kRadius = 2.5f;
    static constexpr float kInterval = 0.25f;
    static constexpr float kLifetime = 3.0f;

    void Setup(const glm::vec3& position, float damage);
    void OnEnable() override;
    void OnDisable() override;

private:
    void Check();
    void Close();

    std::vector<platform::Handle<platform::Collider>> hits_;
};
