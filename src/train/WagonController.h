#pragma once

#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"

// The train's seats for rescued fighters, filled in their authored order; each seat's side gun
// (a component implementing ISeatedGun on the object `SideShooter` names) starts when its fighter
// sits down.
class WagonController : public platform::Behaviour {
public:
    std::vector<platform::Handle<platform::Transform>> ShootPoses;
    std::vector<platform::Handle<platform::Component>> SideShooter;
    int counter = 0;

    static constexpr float kSeatTime = 0.5f;

    // Seats `go` in the next free seat; false (with a log line) when every seat is taken, and the
    // fighter stays where it is.
    bool SetPosition(platform::SceneObject& go);
    int FreeSeats() const;
};
