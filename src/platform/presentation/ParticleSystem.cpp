#include "platform/presentation/ParticleSystem.h"

#include "platform/loop/Time.h"

namespace platform {

void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0.0f;
    ++playCount_;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() { playing_ = false; }

void ParticleSystem::OnUpdate() {
    if (!playing_ || loop) return;
    elapsed_ += Time::DeltaTime();
    if (elapsed_ >= duration + startLifetime) playing_ = false;
}

}  // namespace platform

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(platform::ParticleSystem, "ParticleSystem", platform::TypeKind::Component)
    .Field("duration", &platform::ParticleSystem::duration)
    .Field("startLifetime", &platform::ParticleSystem::startLifetime)
    .Field("shapeRadius", &platform::ParticleSystem::shapeRadius)
    .Field("loop", &platform::ParticleSystem::loop)
    .Field("playOnEnable", &platform::ParticleSystem::playOnEnable)
    .Method("Play", &platform::ParticleSystem::Play)
    .Method("Stop", &platform::ParticleSystem::Stop);
