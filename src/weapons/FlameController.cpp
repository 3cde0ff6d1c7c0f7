/*
 * Ties a flame effect and a trigger box to the component's enabling, with damage dealt from the
 * trigger callback. The size is read once per enabling, while the damage value is read at every
 * contact, so a level gained while burning changes the size only at the next enabling.
 */
#include "weapons/FlameController.h"

#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/reflection/TypeBuilder.h"
#include "weapons/WeaponHits.h"

float FlameController::ScaleForLevel(int level) {
    // Level 3 gets 10 rather than 12, and past level 4 the flame falls back to 10: the flame art
    // was made for these sizes.
    switch (level) {
        case 0:
            return 3.0f;
        case 1:
            return 6.0f;
        case 2:
            return 9.0f;
        case 3:
            return 10.0f;
        case 4:
            return 12.0f;
        default:
            // Level -1 gives 3 like level 0, and level 5 gives 10.
            return level < 0 ? 3.0f : 10.0f;
    }
}

// Looked up on each call and null when the object has no box, so callers check it.
platform::BoxCollider* FlameController::Box() { return gameObject().GetComponent<platform::BoxCollider>(); }

void FlameController::OnEnable() {
    if (platform::ParticleSystem* flames = Flames.Get()) {
        // A missing skill property counts as level 0, which gives scale 3.
        const float scale = ScaleForLevel(FlameIncrement ? FlameIncrement->Level : 0);
        flames->transform().SetLocalScale(glm::vec3(scale));
        flames->Play();
    }
    if (platform::BoxCollider* box = Box()) box->SetEnabled(true);
}

void FlameController::OnDisable() {
    if (platform::ParticleSystem* flames = Flames.Get()) flames->Stop();
    if (platform::BoxCollider* box = Box()) box->SetEnabled(false);
}

void FlameController::OnTriggerStay(platform::Collider& other) {
    // Without the property the flame still plays but deals no damage.
    if (!FlameIncrement) return;
    WeaponHits::DamageTouched(other, FlameIncrement->GetValue(), true);
}

STRONDEL_REGISTER(FlameController, "FlameController", platform::TypeKind::Component)
    .Field("FlameIncrement", &FlameController::FlameIncrement)
    .Field("Flames", &FlameController::Flames);
