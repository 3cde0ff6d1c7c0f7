/*
 * Resolves a barrel index to its muzzle flash, giving either the transform to shoot from or the
 * visible shot. Both paths check the range before indexing and the handle after it, since a listed
 * flash may be gone.
 */
#include "weapons/NuzzleHolder.h"

#include "platform/objects/SceneObject.h"
#include "platform/presentation/Animator.h"
#include "platform/presentation/ParticleSystem.h"
#include "platform/reflection/TypeBuilder.h"

platform::Transform* NuzzleHolder::Muzzle(int index) const {
    if (index < 0 || index >= BarrelCount()) return nullptr;
    platform::ParticleSystem* flash = Nuzzles[static_cast<std::size_t>(index)].Get();
    return flash ? &flash->transform() : nullptr;
}

void NuzzleHolder::Flash(int index) const {
    if (index < 0 || index >= BarrelCount()) return;
    platform::ParticleSystem* flash = Nuzzles[static_cast<std::size_t>(index)].Get();
    if (!flash) return;
    flash->Play();
    // The flash has already played by now, so a barrel without a parent or animator loses only its
    // animation.
    if (platform::Transform* barrel = flash->transform().parent()) {
        if (auto* animator = barrel->gameObject().GetComponent<platform::Animator>()) animator->SetTrigger("Shoot");
    }
}

STRONDEL_REGISTER(NuzzleHolder, "NuzzleHolder", platform::TypeKind::Component).Field("Nuzzles", &NuzzleHolder::Nuzzles);
