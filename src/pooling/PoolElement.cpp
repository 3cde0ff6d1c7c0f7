/*
 * Ties a pooled object's activation and parent changes to the PoolingManager. Enabling resets a
 * crate and, with autodisable, schedules the calls that allow collecting and later deactivate the
 * object. Disabling, when goBackOnDisable is set, cancels pending calls and queues the object
 * again. Initialize has to run before that, or the object returns to the wrong pool.
 */
#include "pooling/PoolElement.h"

#include "framework/boot/MainManager.h"
#include "platform/loop/Engine.h"
#include "platform/objects/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflection/TypeBuilder.h"
#include "pooling/PoolingManager.h"

namespace Orbek::Managers::Pool {
namespace {

PoolingManager* Manager() {
    MainManager* main = MainManager::Instance();
    return main ? main->poolingManager.Get() : nullptr;
}

}  // namespace

void PoolElement::Initialize(bool gBackOnDisable, PoolID id) {
    poolId = id;
    goBackOnDisable = gBackOnDisable;
}

void PoolElement::GoBackToPool() {
    if (PoolingManager* manager = Manager()) manager->GoBackToPool(*this);
}

// With goBackOnDisable set, this also returns the object, through OnDisable.
void PoolElement::Deactivator() { gameObject().SetActive(false); }

void PoolElement::CanCollectable() { CanCollect = true; }

void PoolElement::CancelDisable() {
    CancelCalls("Deactivator");
    CancelCalls("CanCollectable");
}

void PoolElement::OnEnable() {
    if (autodisable) {
        // An autodisable crate starts out not collectable; the delayed CanCollectable call opens
        // it.
        if (crate) ResetCrate(false);
        platform::Handle<PoolElement> self(*this);
        // With cd at 5, collecting opens after 0.25 and the object goes off after 5. CancelDisable
        // cancels by these same names, so they must change together.
        CallAfter(cd, "Deactivator", [self] { self->Deactivator(); });
        CallAfter(0.25f, "CanCollectable", [self] { self->CanCollectable(); });
    } else if (crate) {
        ResetCrate(true);
    }
}

// Undoes what an earlier use may have left on the body, colliders and scale; missing components
// are skipped.
void PoolElement::ResetCrate(bool canCollect) {
    if (auto* body = GetComponent<platform::Rigidbody>()) body->isKinematic = false;
    if (auto* sphere = GetComponent<platform::SphereCollider>()) sphere->SetEnabled(true);
    if (auto* box = GetComponent<platform::BoxCollider>()) box->SetEnabled(true);
    transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    CanCollect = canCollect;
}

void PoolElement::OnDisable() {
    if (isApplicationQuitting || !goBackOnDisable) return;
    // A delayed Deactivator left over from this use would otherwise switch the object off during
    // its next one.
    CancelCalls();
    if (PoolingManager* manager = Manager()) manager->GoBackToPool(*this);
}

void PoolElement::OnParentChanged() {
    PoolingManager* manager = Manager();
    if (!manager) return;
    platform::Transform* parent = transform().parent();
    // Only a move away from poolParent is reported, so ResetPool's own moves do not refill the
    // list it works through.
    if (parent != manager->poolParent.Get()) manager->PoolElementParentChanged(*this);
}

void PoolElement::OnAppQuit() { isApplicationQuitting = true; }

void PoolElement::OnDestroy() {
    // At shutdown every pooled object goes; only a loss during play is worth a line.
    platform::Engine* engine = platform::Engine::Current();
    if (isApplicationQuitting || (engine && engine->IsShuttingDown())) return;
    if (PoolingManager* manager = Manager()) manager->OnPoolElementDestroyed(*this);
}

STRONDEL_REGISTER(PoolElement, "PoolElement", platform::TypeKind::Component)
    .Field("poolId", &PoolElement::poolId)
    .Field("goBackOnDisable", &PoolElement::goBackOnDisable)
    .Field("autodisable", &PoolElement::autodisable)
    .Field("CanCollect", &PoolElement::CanCollect)
    .Field("crate", &PoolElement::crate)
    .Field("cd", &PoolElement::cd)
    .Method("GoBackToPool", static_cast<void (PoolElement::*)()>(&PoolElement::GoBackToPool))
    .Method("Deactivator", &PoolElement::Deactivator)
    .Method("CanCollectable", &PoolElement::CanCollectable)
    .Method("CancelDisable", &PoolElement::CancelDisable);

}  // namespace Orbek::Managers::Pool
