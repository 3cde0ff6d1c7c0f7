/*
 * Starts the level objects in priority order. Initialize replaces the shared SceneMonos list with
 * the objects it finds, sorted, then calls each one in turn. The list holds handles, not pointers,
 * because one object's start-up may destroy another.
 */
#include "framework/boot/QoMonoBehaviour.h"

#include <algorithm>
#include <string>

#include "framework/boot/QoMonoComparetor.h"
#include "platform/base/Log.h"
#include "platform/loop/Engine.h"
#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers::Game {
namespace {
// The list and the logging switch are static and outlive an engine, so a new run has to reset
// them.
const bool kRunReset = platform::Engine::AddRunReset([] {
    QoMonoBehaviour::SceneMonos.clear();
    QoMonoBehaviour::LoggingOn = false;
});
}  // namespace

void QoMonoBehaviour::Initialize() {
    (void)kRunReset;
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    std::vector<QoMonoBehaviour*> found = engine->scenes().FindObjectsOfType<QoMonoBehaviour>(true);
    const QoMonoComparetor comparer;
    // Equal priorities start in no defined order.
    std::sort(found.begin(), found.end(),
              [&comparer](const QoMonoBehaviour* a, const QoMonoBehaviour* b) { return comparer.Compare(*a, *b) < 0; });
    SceneMonos.clear();
    SceneMonos.reserve(found.size());
    for (QoMonoBehaviour* mono : found) SceneMonos.emplace_back(mono);
    // The loop walks a copy, since a start-up that calls Initialize again would change SceneMonos
    // and invalidate its iterators. With priorities 1, 2 and 3, if the first object destroys the
    // second, the third is still started.
    for (const auto& handle : std::vector<platform::Handle<QoMonoBehaviour>>(SceneMonos)) {
        QoMonoBehaviour* mono = handle.Get();
        if (!mono) continue;  // destroyed by an earlier object's start-up
        if (LoggingOn) {
            platform::Log::Info("Initializing :... " + mono->ToString() +
                                "-Priority:" + std::to_string(mono->priorityLevel));
        }
        // One faulty level object must not keep the others from starting.
        platform::Engine::Contain(mono, "OnSceneLoadComplete", [mono] { mono->OnSceneLoadComplete(); });
    }
}

STRONDEL_REGISTER(QoMonoBehaviour, "QoMonoBehaviour", platform::TypeKind::Component)
    .Field("priorityLevel", &QoMonoBehaviour::priorityLevel);

}  // namespace Orbek::Managers::Game
