#pragma once

#include "platform/objects/Behaviour.h"

namespace platform {
class Collider;
}

// The end of the track: the train entering it wins the level, once (a train of several "Train"
// colliders, or one leaving and entering again, must not win it twice and skip a level).
class FinishChecker : public platform::Behaviour {
public:
    bool reached = false;
    void OnTriggerEnter(platform::Collider& other) override;
};
