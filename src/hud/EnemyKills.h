#pragma once

#include <string>

#include "framework/boot/QoMonoBehaviour.h"
#include "platform/objects/Handle.h"
#include "platform/ui/UiText.h"

class IncrementingProperty;

namespace Orbek::Managers::Events {
class EventArgs;
}

namespace Orbek::Strondel {

// The kill and reward counter of the win panel. Every change of the game state to Playing shows
// the level's kills and pays ⌈i × k × 0.5⌉ coins for them (i the Income value, k the kills; with
// alsoBoss also ⌈i × boss value⌉), and shows what it paid as ⌈i × k⌉ × 0.5 (+ the boss part) in the
// format "0". It pays for all kills of the level so far at every such change: a level-up that
// returns to Playing pays them again. The arithmetic saturates at the 32-bit range, so a huge
// factor or kill count pays the largest amount instead of wrapping into a debt.
class EnemyKills : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    platform::Handle<platform::UiText> KillText;
    platform::Handle<platform::UiText> SavesText;
    platform::Handle<IncrementingProperty> Income;
    bool registered = false;
    bool alsoBoss = false;

    void OnSceneLoadComplete() override;
    void OnDisable() override;
    void UpdateEnemyKill(Orbek::Managers::Events::EventArgs* args);

    // The coins paid for k kills at factor i, and what the counter shows for them (before the boss part).
    static int KillPayout(float income, int kills);
    static double KillShown(float income, int kills);
};

}  // namespace Orbek::Strondel
