#include "pooling/PoolElement.h"

#include "framework/MainManager.h"
#include "platform/loop/Engine.h"
#include "platform/objects/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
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

void PoolElement::Deactivator() { gameObject().SetActive(false); }

void PoolElement::CanCollectable() { CanCollect = true; }

void PoolElement::CancelDisable() {
    CancelCalls("Deactivator");
    CancelCalls("CanCollectable");
}

void PoolElement::OnEnable() {
    if (autodisable) {
        if (crate) ResetCrate(false);
        platform::Handle<PoolElement> self(*this);
        CallAfter(cd, "Deactivator", [self] { self->Deactivator(); });
        CallAfter(0.25f, "CanCollectable", [self] { self->CanCollectable(); });
    } else if (crate) {
        ResetCrate(true);
    }
}

void PoolElement::ResetCrate(bool canCollect) {
    if (auto* body = GetComponent<platform::Rigidbody>()) body->isKinematic = false;
    if (auto* sphere = GetComponent<platform::SphereCollider>()) sphere->SetEnabled(true);
    if (auto* box = GetComponent<platform::BoxCollider>()) box->SetEnabled(true);
    transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    CanCollect = canCollect;
}

void PoolElement::OnDisable() {
    if (isApplicationQuitting || !goBackOnDisable) return;
    CancelCalls();
    if (PoolingManager* manager = Manager()) manager->GoBackToPool(*this);
}

void PoolElement::OnParentChanged() {
    PoolingManager* manager = Manager();
    if (!manager) return;
    platform::Transform* parent = transform().parent();
    if (parent != manager->poolParent.Get()) manager->PoolElementParentChanged(*this);
}

void PoolElement::OnAppQuit() { isApplicationQuitting = true; }

void PoolElement::OnDestroy() {
    // At shutdown every pooled object goes; only a loss during play is worth a line.
    platform::Engine* engine = platform::Engine::Current();
    if (isApplicationQuitting || (engine && engine->IsShuttingDown())) return;
    if (PoolingManager* manager = Manager()) manager->OnPoolElementDestroyed(*this);
}

}  // namespace Orbek::Managers::Pool

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(Orbek::Managers::Pool::PoolElement, "PoolElement", platform::TypeKind::Component)
    .Field("poolId", &Orbek::Managers::Pool::PoolElement::poolId)
    .Field("goBackOnDisable", &Orbek::Managers::Pool::PoolElement::goBackOnDisable)
    .Field("autodisable", &Orbek::Managers::Pool::PoolElement::autodisable)
    .Field("CanCollect", &Orbek::Managers::Pool::PoolElement::CanCollect)
    .Field("crate", &Orbek::Managers::Pool::PoolElement::crate)
    .Field("cd", &Orbek::Managers::Pool::PoolElement::cd)
    .Method("GoBackToPool", static_cast<void (Orbek::Managers::Pool::PoolElement::*)()>(
                                &Orbek::Managers::Pool::PoolElement::GoBackToPool))
    .Method("Deactivator", &Orbek::Managers::Pool::PoolElement::Deactivator)
    .Method("CanCollectable", &Orbek::Managers::Pool::PoolElement::CanCollectable)
    .Method("CancelDisable", &Orbek::Managers::Pool::PoolElement::CancelDisable);
