/*
 * Keeps the engine's list of particle systems in a cycle: Step ends the cycles that are over,
 * while ForEach only shows the systems to a visitor.
 */
#include "platform/presentation/internal/ParticleSystems.h"

#include "platform/loop/Engine.h"
#include "platform/loop/internal/EngineSystems.h"
#include "platform/presentation/ParticleSystem.h"

namespace platform {

void ParticleSystems::Add(ParticleSystem& system) { active_.Add(system); }
void ParticleSystems::Remove(ParticleSystem& system) { active_.Remove(system); }

ParticleSystems& ParticleSystems::Get() { return Engine::Require().systems().particles; }

void ParticleSystems::ForEach(const std::function<void(const ParticleSystem&)>& visit) {
    // Shares the list's Step, so entries whose object is gone are dropped here too.
    active_.Step([&visit](ParticleSystem& system) { visit(system); });
}

void ParticleSystems::Step() {
    active_.Step([](ParticleSystem& system) { ParticleSystem::StepOne(system); });
}

}  // namespace platform
