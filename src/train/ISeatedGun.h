#pragma once

#include "platform/objects/Handle.h"

namespace platform {
class Animator;
}

// A wagon's side gun as a seat sees it: a rescued fighter sitting down switches it on and becomes
// its pilot (the animator that plays each shot).
class ISeatedGun {
public:
    virtual ~ISeatedGun() = default;
    virtual void Man(platform::Handle<platform::Animator> pilot) = 0;
};
