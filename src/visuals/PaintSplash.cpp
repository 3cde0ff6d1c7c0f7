/*
 * Runs a splash on two named delayed calls that start at each enabling: Check, which deals damage
 * and then queues its own next run, and Close, which deactivates the object. Setup places the
 * splash and stores the damage that each Check deals. Disabling cancels whatever is still pending.
 */
#include "visuals/PaintSplash.h"

#include "enemies/EnemyBase.h"
#include "platform/base/Math.h"
#include "platform/objects/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/reflection/TypeBuilder.h"

void PaintSplash::Setup(const glm::vec3& position, float splashDamage) {
    damage = splashDamage;
    transform().SetPosition(position + glm::vec3(0.0f, 0.13f, 0.0f));
    transform().SetRotation(platform::Math::Euler({90.0f, 0.0f, 0.0f}));
}

void PaintSplash::OnEnable() {
    const platform::Handle<PaintSplash> self(this);
    CallAfter(kLifetime, "Close", [self] {
        if (PaintSplash* s = self.Get()) s->Close();
    });
    // The first hit comes one interval after enabling, which leaves time for Setup to set the
    // position and damage.
    CallAfter(kInterval, "Check", [self] {
        if (PaintSplash* s = self.Get()) s->Check();
    });
}

void PaintSplash::OnDisable() { CancelCalls(); }

void PaintSplash::Check() {
    platform::Physics::OverlapSphereWithTag(transform().position(), kRadius, "Enemy", hits_);
    const platform::Handle<PaintSplash> self(this);
    // Copied out first: a hit may kill an enemy, and its death may run anything.
    for (std::size_t i = 0; i < hits_.size(); ++i) {
        platform::Collider* collider = hits_[i].Get();
        auto* enemy = collider ? collider->gameObject().GetComponent<Orbek::Strondel::EnemyBase>() : nullptr;
        if (enemy) enemy->GetDamage(damage);
        // A hit may destroy this splash, so none of its members, hits_ included, may be touched
        // once the handle is empty.
        if (!self) return;
    }
    CallAfter(kInterval, "Check", [self] {
        if (PaintSplash* s = self.Get()) s->Check();
    });
}

void PaintSplash::Close() {
    CancelCalls("Check");
    gameObject().SetActive(false);
}

STRONDEL_REGISTER(PaintSplash, "PaintSplash", platform::TypeKind::Component).Field("damage", &PaintSplash::damage);
