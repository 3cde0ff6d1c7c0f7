/*
 * Spawns the template's copies on awake and registers the component with its two fields.
 */
#include "support/Spawner.h"

#include "platform/reflection/TypeBuilder.h"

namespace contenttest {

void Spawner::OnAwake() {
    for (int i = 0; i < copies; ++i) {
        // The handle is resolved again on each pass, and null skips that copy.
        if (platform::Template* t = prefab.Get()) t->Instantiate(gameObject().scene());
    }
}

STRONDEL_REGISTER(Spawner, "TestSpawner", platform::TypeKind::Component)
    .Field("prefab", &Spawner::prefab)
    .Field("copies", &Spawner::copies);

}  // namespace contenttest
