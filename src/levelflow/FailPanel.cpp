/*
 * Handles the restart press: the panel disappears and the save is deleted, then after the delay it
 * is deleted again, so one written meanwhile does not survive into the scene start.
 */
#include "levelflow/FailPanel.h"

#include "framework/events/EventRunner.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/tweens/Tweens.h"

namespace Orbek::Managers::Menu {

using Events::EventRunner;

void FailPanel::HandleRestartButton() {
    if (!TakePress()) return;
    Disappear();
    EventRunner::DeleteSave();
    platform::Tweens::DelayedCall(*this, kRestartDelay, [] {
        EventRunner::DeleteSave();
        EventRunner::LoadSceneStart(false);
    });
}

STRONDEL_REGISTER(FailPanel, "FailPanel", platform::TypeKind::Component)
    .Base<PanelManager>()
    .Method("HandleRestartButton", &FailPanel::HandleRestartButton);

}  // namespace Orbek::Managers::Menu
