/*
 * Finds the game panel once the scene has loaded and hands it this object as an indicator target.
 * The panel found stays in the ui handle.
 */
#include "levelflow/TargetObject.h"

#include "framework/boot/MainManager.h"
#include "levelflow/MenuManager.h"
#include "platform/base/Log.h"
#include "platform/loop/Engine.h"
#include "platform/reflection/TypeBuilder.h"

using Orbek::Managers::MainManager;
using Orbek::Managers::Menu::GamePanel;

void TargetObject::OnSceneLoadComplete() {
    MainManager* main = MainManager::Existing();
    ui = main && main->MenuManager() ? main->MenuManager()->GamePanel() : nullptr;
    if (!ui) {
        // This fallback also covers a menu manager whose gamePanel is unassigned, since
        // GamePanel() then returns null.
        if (platform::SceneObject* world = platform::Engine::Require().scenes().Find("World")) {
            ui = world->GetComponent<GamePanel>();
        }
    }
    GamePanel* panel = ui.Get();
    if (!panel) {
        platform::Log::Error("No UIController component found");
        return;
    }
    panel->AddTargetIndicator(&gameObject());
}

STRONDEL_REGISTER(TargetObject, "TargetObject", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>();
