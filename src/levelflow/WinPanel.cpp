#include "levelflow/WinPanel.h"

#include <limits>

#include "framework/events/EventRunner.h"
#include "framework/timers/Delayer.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/store/Prefs.h"

namespace Orbek::Managers::Menu {

using Events::EventRunner;

void WinPanel::HandleNextLevel() {
    // A second press while the panel fades out would count twice and load a second level.
    if (!TakePress()) return;
    if (platform::Behaviour* kills = enemyKills.Get()) kills->SetEnabled(true);
    Disappear();
    EventRunner::DeleteSave();
    Orbek::Utility::Delayer::Delay(*this, kNextLevelDelay, [] {
        EventRunner::DeleteSave();
        EventRunner::LoadSceneStart(true);
    });
    if (platform::Prefs* prefs = platform::Prefs::Current()) {
        // Saturates, as "Level" does: a stored count at the largest int stays there.
        const int presses = prefs->GetInt(kLevelPressesKey, 0);
        prefs->SetInt(kLevelPressesKey, presses == std::numeric_limits<int>::max() ? presses : presses + 1);
    }
}

STRONDEL_REGISTER(WinPanel, "WinPanel", platform::TypeKind::Component)
    .Base<PanelManager>()
    .Field("enemyKills", &WinPanel::enemyKills)
    .Method("HandleNextLevel", &WinPanel::HandleNextLevel);

}  // namespace Orbek::Managers::Menu
