#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

namespace platform {
class Animator;
class Collider;
}  // namespace platform

// A door along the track: the train entering it opens it ("Door"); the door marked `fin` also
// lets out the wave executor's manual spawn step.
class DoorTrigger : public platform::Behaviour {
public:
    platform::Handle<platform::Animator> _animator;
    bool fin = false;
    void OnTriggerEnter(platform::Collider& other) override;
};
