#pragma once

#include <functional>

#include "platform/presentation/internal/UpdateList.h"

namespace platform {

class ParticleSystem;

// The particle systems in a cycle (playing, or stopped with particles still alive). Step ends the
// cycles that are over and runs their stop actions, after the tweens, so a system stopped during
// the frame's updates, routines or tweens runs its stop action that frame.
class ParticleSystems {
public:
    static ParticleSystems& Get();

    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    void ForEach(const std::function<void(const ParticleSystem&)>& visit);
    void Step();

private:
    UpdateList<ParticleSystem> active_;
};

}  // namespace platform
