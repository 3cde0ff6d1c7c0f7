#include "support/Spawner.h"

#include "platform/reflection/TypeBuilder.h"

namespace contenttest {

void Spawner::OnAwake() {
    for (int i = 0; i < copies; ++i) {
        if (platform::Template* t = prefab.Get()) t->Instantiate(gameObject().scene());
    }
}

}  // namespace contenttest

STRONDEL_REGISTER(contenttest::Spawner, "TestSpawner", platform::TypeKind::Component)
    .Field("prefab", &contenttest::Spawner::prefab)
    .Field("copies", &contenttest::Spawner::copies);
