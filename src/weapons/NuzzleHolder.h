#pragma once

#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"

namespace platform {
class ParticleSystem;
class Transform;
}  // namespace platform

// One model of a turret with its barrels. Each barrel is its muzzle flash: the particle system's
// transform is the muzzle (where a bullet starts), and its parent carries the barrel's animator
// with the trigger "Shoot".
class NuzzleHolder : public platform::Behaviour {
public:
    std::vector<platform::Handle<platform::ParticleSystem>> Nuzzles;

    int BarrelCount() const { return static_cast<int>(Nuzzles.size()); }
    // The muzzle of barrel `index`; null when the index is out of range or the barrel is gone.
    platform::Transform* Muzzle(int index) const;
    // The barrel's flash and its "Shoot" trigger; a missing flash or animator is skipped.
    void Flash(int index) const;
};
