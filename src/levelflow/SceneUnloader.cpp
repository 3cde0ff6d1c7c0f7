#include "levelflow/SceneUnloader.h"

#include <string>
#include <vector>

#include "framework/boot/MainManager.h"
#include "platform/base/Log.h"
#include "platform/loop/Engine.h"
#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers::Scene {
namespace {

// One boot per run: a second unloader (a boot scene authored with two) would bring up a second
// manager scene, and every manager after it would answer every level event twice over.
bool g_bootStarted = false;
const bool kRunReset = platform::Engine::AddRunReset([] { g_bootStarted = false; });

}  // namespace

void SceneUnloader::OnStart() {
    if (g_bootStarted) {
        platform::Log::Warning("SceneUnloader on " + gameObject().GetName() +
                               ": the boot is already under way; this one does nothing");
        return;
    }
    g_bootStarted = true;
    StartRoutine(Boot());
}

platform::Routine SceneUnloader::Boot() {
    platform::SceneManager& scenes = platform::Engine::Require().scenes();
    // The scene list shifts as scenes unload: walk a snapshot of it.
    std::vector<std::string> paths;
    for (int i = 0; i < scenes.sceneCount(); ++i) paths.push_back(scenes.GetSceneAt(i)->path());
    bool managerScenePresent = false;
    for (const std::string& path : paths) {
        platform::Scene* scene = scenes.GetSceneByPath(path);
        if (!scene) continue;
        if (scene->name() == "ManagerScene") {
            managerScenePresent = true;
        } else if (scene->name() != "EmptyScene") {
            co_await platform::WaitFor{scenes.UnloadSceneAsync(*scene)};
        }
    }
    if (!managerScenePresent) co_await platform::WaitFor{scenes.LoadSceneAsync("ManagerScene")};
    // The main manager initialised itself when it was created; this call keeps the run
    // initialised once.
    if (MainManager* main = MainManager::Instance()) main->Initialize();
    scenes.UnloadSceneAsync("EmptyScene");
}

STRONDEL_REGISTER(SceneUnloader, "SceneUnloader", platform::TypeKind::Component);

}  // namespace Orbek::Managers::Scene
