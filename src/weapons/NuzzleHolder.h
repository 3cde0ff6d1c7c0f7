#pragma once

#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/presentation/ParticleSystem.h"

// One turret model: a muzzle flash per barrel. A flash's transform is its barrel's muzzle, and
// its parent carries the barrel's animator with the trigger "Shoot".
class NuzzleHolder : public platform::Behaviour {
public:
    std::vector<platform::Handle<platform::ParticleSystem>> Nuzzles;
};
