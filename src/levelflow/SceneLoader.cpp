/*
 * Turns the stored level number into an index in the authored scene list and starts an
 * asynchronous load of that scene; an empty list is logged, as the modulo below would divide by
 * zero.
 */
#include "levelflow/SceneLoader.h"

#include "platform/base/Log.h"
#include "platform/loop/Engine.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/store/Prefs.h"

namespace Orbek::Utility {

void SceneLoader::OnStart() {
    if (sceneNames.empty()) {
        platform::Log::Error("SceneLoader " + gameObject().GetName() + ": no scene names; nothing is loaded");
        return;
    }
    const platform::Prefs* prefs = platform::Prefs::Current();
    std::size_t at = 0;
    if (prefs && prefs->HasKey("Level")) {
        const auto count = static_cast<long long>(sceneNames.size());
        // The remainder takes the sign of the stored level: with 3 names, level 7 gives 1, while
        // level -1 gives -1 and becomes 2 once the count is added.
        const long long r = prefs->GetInt("Level", 0) % count;
        at = static_cast<std::size_t>(r < 0 ? r + count : r);
    }
    platform::Engine::Require().scenes().LoadSceneAsync(sceneNames[at], platform::LoadSceneMode::Single);
}

STRONDEL_REGISTER(SceneLoader, "SceneLoader", platform::TypeKind::Component)
    .Field("sceneNames", &SceneLoader::sceneNames);

}  // namespace Orbek::Utility
