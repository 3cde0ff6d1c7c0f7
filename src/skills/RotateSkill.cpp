/*
 * Detaches an effect from its parent at the first enabling and then copies that former parent's
 * position at every update.
 */
#include "skills/RotateSkill.h"

#include "platform/reflection/TypeBuilder.h"

void RotateSkill::OnEnable() {
    if (!player) {
        platform::Transform* parent = transform().parent();
        // A parentless effect stays where it is, since Follow also returns while `player` is
        // empty.
        if (!parent) return;  // nothing to follow until an enabling finds a parent
        player = parent;
        transform().SetParent(nullptr, true);
        transform().SetPosition(parent->position() + glm::vec3(0.0f, 1.0f, 0.0f));
    }
    // Ground mode takes its place at once instead of waiting for the next update.
    if (navmesh) Follow();
}

void RotateSkill::OnUpdate() { Follow(); }

void RotateSkill::Follow() {
    platform::Transform* followed = player.Get();
    if (!followed) return;
    const glm::vec3 at = followed->position();
    // With the player at (3, 2, 5) the effect sits at (3, 0, 5) for `navmesh`, otherwise at (3, 3,
    // 5).
    transform().SetPosition(navmesh ? glm::vec3(at.x, 0.0f, at.z) : at + glm::vec3(0.0f, 1.0f, 0.0f));
}

STRONDEL_REGISTER(RotateSkill, "RotateSkill", platform::TypeKind::Component)
    .Field("navmesh", &RotateSkill::navmesh)
    .Field("player", &RotateSkill::player);
