/*
 * Forwards to the engine's one list of running animators, so Get needs an engine.
 */
#include "platform/presentation/internal/AnimatorSystem.h"

#include "platform/loop/Engine.h"
#include "platform/loop/internal/EngineSystems.h"
#include "platform/presentation/Animator.h"

namespace platform {

void AnimatorSystem::Add(Animator& animator) { running_.Add(animator); }
void AnimatorSystem::Remove(Animator& animator) { running_.Remove(animator); }

AnimatorSystem& AnimatorSystem::Get() { return Engine::Require().systems().animators; }

void AnimatorSystem::Step() {
    // Hands over the id, not the reference, as a callback may destroy the animator.
    running_.Step([](Animator& animator) { Animator::StepOne(animator.Id()); });
}

}  // namespace platform
