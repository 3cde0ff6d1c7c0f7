#include "platform/presentation/ParticleSystem.h"

#include "platform/loop/Time.h"
#include "platform/reflection/TypeBuilder.h"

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

STRONDEL_REGISTER(ParticleSystem, "ParticleSystem", TypeKind::Component)
    .Field("duration", &ParticleSystem::duration)
    .Field("startLifetime", &ParticleSystem::startLifetime)
    .Field("shapeRadius", &ParticleSystem::shapeRadius)
    .Field("loop", &ParticleSystem::loop)
    .Field("playOnEnable", &ParticleSystem::playOnEnable)
    .Method("Play", &ParticleSystem::Play)
    .Method("Stop", &ParticleSystem::Stop);

}  // namespace platform
