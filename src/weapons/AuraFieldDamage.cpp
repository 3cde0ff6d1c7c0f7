/*
 * Two nova events switch the collider on and off, and the trigger callback deals the damage while
 * it is on. The skill's value is read at each entry, whereas the size is set in Bullet, which
 * Unlock calls before it enables the collider.
 */
#include "weapons/AuraFieldDamage.h"

#include "framework/events/EventManager.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/presentation/Animator.h"
#include "platform/reflection/TypeBuilder.h"
#include "weapons/WeaponHits.h"

using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::Listener;

float AuraFieldDamage::ScaleForLevel(int level) {
    // Levels of 0 and below keep the plain size, and level 3 and above share the largest, 1.6.
    if (level <= 0) return 1.0f;
    if (level == 1) return 1.18f;
    if (level == 2) return 1.3f;
    return 1.6f;
}

void AuraFieldDamage::OnStart() {
    if (auto* bus = WeaponHits::Bus()) {
        bus->Register(EventTypes::NovaUsed, Listener::Of<&AuraFieldDamage::Unlock>(this), true);
        bus->Register(EventTypes::NovaStoped, Listener::Of<&AuraFieldDamage::Lock>(this), true);
    }
}

void AuraFieldDamage::Bullet() {
    // The scale is replaced, not multiplied, so repeated calls do not add up. Without a property
    // the level counts as 0, which gives a scale of 1.
    transform().SetLocalScale(glm::vec3(ScaleForLevel(NovaIncrement ? NovaIncrement->Level : 0)));
}

void AuraFieldDamage::Unlock(EventArgs*) {
    Bullet();
    SetColliderEnabled(true);
    if (auto* animator = gameObject().GetComponent<platform::Animator>()) animator->SetTrigger("Scale");
}

void AuraFieldDamage::Lock(EventArgs*) { SetColliderEnabled(false); }

void AuraFieldDamage::SetColliderEnabled(bool enabled) {
    if (auto* collider = gameObject().GetComponent<platform::Collider>()) collider->SetEnabled(enabled);
}

void AuraFieldDamage::OnTriggerEnter(platform::Collider& other) {
    // Without the property there is no damage value to read, so the entry is ignored.
    if (!NovaIncrement) return;
    WeaponHits::DamageTouched(other, NovaIncrement->GetValue(), true);
}

STRONDEL_REGISTER(AuraFieldDamage, "AuraFieldDamage", platform::TypeKind::Component)
    .Field("NovaIncrement", &AuraFieldDamage::NovaIncrement)
    .Method("Bullet", &AuraFieldDamage::Bullet);
