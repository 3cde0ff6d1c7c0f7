#pragma once

#include <glm/vec3.hpp>

#include "pickups/Flier.h"
#include "platform/base/LayerMask.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/reflection/EventList.h"

// A thrown piece that freezes where it lands on the ground: a valuable one then flies to the
// player (within 50 units) through its flier; any other disappears a second later.
class StopPhysicsOnGroundTouch : public platform::Behaviour {
public:
    bool valuable = false;
    platform::LayerMask GroundLayer;
    glm::vec3 localScale{1.0f};
    platform::Handle<Flier> flyCollect;
    platform::EventList OnTouch;

    void OnCollisionEnter(const platform::Collision& collision) override;
    // The landing scale back, and the piece put away when it is active.
    void jumpComplete();
};
