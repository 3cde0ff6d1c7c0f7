/*
 * Passes the panel's appear and disappear on to the circle transition, which does the animating
 * and raises the level events itself.
 */
#include "levelflow/LoadingPanel.h"

#include "framework/events/BoolArgs.h"
#include "platform/base/Log.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers::Menu {

void LoadingPanel::Appear(Events::EventArgs* args) {
    // The cast gives null both for missing arguments and for another argument type, and null
    // counts as a restart below.
    auto* finish = dynamic_cast<Events::BoolArgs*>(args);
    LooneyToonsScript* circle = looneyToons.Get();
    if (!circle) {
        platform::Log::Error("LoadingPanel: no transition set on '" + gameObject().GetName() + "'");
        return;
    }
    circle->CloseTheCircle(appearTime, finish ? finish->value : false);
}

void LoadingPanel::Disappear() {
    if (LooneyToonsScript* circle = looneyToons.Get()) circle->OpenTheCircle(disappearTime);
}

// Switches the object off at once, without running or stopping the transition.
void LoadingPanel::Close() { gameObject().SetActive(false); }

STRONDEL_REGISTER(LoadingPanel, "LoadingPanel", platform::TypeKind::Component)
    .Base<PanelManager>()
    .Field("looneyToons", &LoadingPanel::looneyToons)
    .Method("Close", &LoadingPanel::Close);

}  // namespace Orbek::Managers::Menu
