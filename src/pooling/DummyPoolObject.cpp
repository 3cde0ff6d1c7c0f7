#include "pooling/DummyPoolObject.h"

#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"

void DummyPoolObject::OnDisable() {
    // Not fetched yet: no pool to go back to.
    if (auto* owner = pool.Get()) owner->Release(gameObject());
}

STRONDEL_REGISTER(DummyPoolObject, "DummyPoolObject", platform::TypeKind::Component);
