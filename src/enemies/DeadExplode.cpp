/*
 * Breaks a body into loose pieces and puts it together again for reuse. doPhysics(true) records
 * the local poses on first use, detaches the pieces, gives them gravity and a random velocity, and
 * deactivates the set; Reset brings them back under the set in the recorded poses and ends with
 * doPhysics(false). The lists run in parallel: entry i of colliders, bodies, LocPos, LocRot and
 * LocScale belongs to the same piece.
 */
#include "enemies/DeadExplode.h"

#include <algorithm>

#include "platform/base/Random.h"
#include "platform/objects/CallbackScope.h"
#include "platform/objects/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflection/TypeBuilder.h"

void DeadExplode::OnEnable() {
    const platform::Handle<DeadExplode> self(this);
    // Each activation may run callbacks; the list is walked by index and re-read.
    for (std::size_t i = 0; self && i < colliders.size(); ++i) {
        platform::Collider* piece = colliders[i].Get();
        if (piece && !piece->gameObject().activeSelf()) piece->gameObject().SetActive(true);
    }
}

void DeadExplode::doPhysics(bool doI, const glm::vec3&) {
    // Entered from the dying enemy's callbacks: the piece set stays in memory until this returns.
    const platform::CallbackScope scope(this);
    const platform::Handle<DeadExplode> self(this);
    // Only indexes present in both lists are handled: with 5 colliders and 4 bodies, the fifth
    // collider is left alone.
    const std::size_t count = std::min(colliders.size(), bodies.size());
    // The poses are recorded once, while the pieces still hang under the set; after detaching,
    // their local values would be relative to the world. Empty entries keep the neutral defaults.
    if (!usedBefore) {
        LocPos.assign(count, glm::vec3(0.0f));
        LocScale.assign(count, glm::vec3(1.0f));
        LocRot.assign(count, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        for (std::size_t i = 0; i < count; ++i) {
            if (platform::Collider* piece = colliders[i].Get()) {
                LocPos[i] = piece->transform().localPosition();
                LocRot[i] = piece->transform().localRotation();
                LocScale[i] = piece->transform().localScale();
            }
        }
    }
    // A set destroyed meanwhile throws or gathers no more pieces.
    for (std::size_t i = 0; self && i < count; ++i) {
        platform::Collider* piece = colliders[i].Get();
        if (!piece) continue;
        const platform::Handle<platform::Collider> pieceHandle(piece);
        // A piece without a parent stays visible when the set is deactivated at the end.
        if (doI) piece->transform().SetParent(nullptr);
        if (!pieceHandle) continue;
        piece->SetEnabled(doI);
        if (platform::Rigidbody* body = bodies[i].Get()) {
            if (!doI) body->isKinematic = true;
            body->useGravity = doI;
            // The random vector is at most 1 long, so speeds run from 0 to 10: a length of 0.5
            // times 8 gives 4.
            body->velocity = platform::Random::InsideUnitSphere() * platform::Random::Range(2.0f, 10.0f);
        }
    }
    usedBefore = true;
    if (doI) gameObject().SetActive(false);
}

void DeadExplode::Reset() {
    // Without an earlier doPhysics no poses are recorded, and there is nothing to restore.
    if (!usedBefore) return;
    const platform::Handle<DeadExplode> self(this);
    // LocPos limits the count too, in case the lists have grown since the poses were recorded.
    const std::size_t count = std::min({colliders.size(), bodies.size(), LocPos.size()});
    for (std::size_t i = 0; self && i < count; ++i) {
        platform::Collider* piece = colliders[i].Get();
        if (!piece) continue;
        const platform::Handle<platform::Collider> pieceHandle(piece);
        // Parented first, because the local scale, rotation and position set below are relative to
        // the parent.
        piece->transform().SetParent(&transform(), false);
        if (!pieceHandle) continue;
        piece->transform().SetLocalScale(LocScale[i]);
        piece->transform().SetLocalRotation(LocRot[i]);
        piece->transform().SetLocalPosition(LocPos[i]);
        piece->gameObject().SetActive(true);
    }
    if (self) doPhysics(false, glm::vec3(0.0f));
}

// Gives Reset the signature of an event listener; the record is not read.
void DeadExplode::EndCleanUp(Orbek::Managers::Events::EventArgs*) { Reset(); }

STRONDEL_REGISTER(DeadExplode, "DeadExplode", platform::TypeKind::Component)
    .Field("colliders", &DeadExplode::colliders)
    .Field("bodies", &DeadExplode::bodies)
    .Method("Reset", &DeadExplode::Reset);
