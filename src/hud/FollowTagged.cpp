/*
 * Moves its object to a tagged target and switches its children on and off with that target. The
 * children start hidden; a late update without a usable target searches for one at intervals, and
 * one with a target just copies its position.
 */
#include "hud/FollowTagged.h"

#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/scenes/SceneManager.h"

namespace Orbek::Strondel {

void FollowTagged::OnStart() { ShowChildren(false); }

void FollowTagged::ShowChildren(bool shown) {
    // Switching a child can run code that destroys this object or changes its children, so the
    // handle and the size are read again on each round.
    const platform::Handle<FollowTagged> self(this);
    for (std::size_t i = 0;; ++i) {
        FollowTagged* alive = self.Get();
        if (!alive || i >= alive->gameObject().children().size()) return;
        platform::SceneObject& child = *alive->gameObject().children()[i];
        if (child.activeSelf() != shown) child.SetActive(shown);
    }
}

void FollowTagged::OnLateUpdate() {
    platform::SceneObject* target = target_.Get();
    // An inactive target counts as lost.
    if (!target || !target->activeInHierarchy()) {
        if (target_) {
            target_.Reset();
            ShowChildren(false);
        }
        const float now = platform::Time::RealTime();
        if (now < nextLookup_) return;
        // Set before the search, so a failed one also waits: after a miss at 10.0 s the next is at
        // 10.5 s.
        nextLookup_ = now + kLookupEvery;
        platform::Engine* engine = platform::Engine::Current();
        target = engine ? engine->scenes().FindWithTag(tag) : nullptr;
        if (!target) return;
        target_ = target;
        // Placed before the children are shown, so they do not appear at the old position.
        transform().SetPosition(target->transform().position() + offset);
        ShowChildren(true);
        return;
    }
    transform().SetPosition(target->transform().position() + offset);
}

STRONDEL_REGISTER(FollowTagged, "FollowTagged", platform::TypeKind::Component)
    .Field("tag", &FollowTagged::tag)
    .Field("offset", &FollowTagged::offset);

}  // namespace Orbek::Strondel
