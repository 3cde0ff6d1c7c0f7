#pragma once

#include <vector>

#include "currency/CurrencyUI.h"
#include "levelflow/PanelManager.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace Orbek::Managers::Menu {

// The in-level head-up display: a counter per currency kept in step with earnings and spending,
// the level numbers, the tutorial hint of the controller type, and the start, restart, vibration
// and turret buttons.
class GamePanel : public PanelManager {
public:
    platform::Handle<platform::SceneObject> restartButton;
    std::vector<platform::Handle<platform::SceneObject>> tutorialPanels;
    platform::Handle<platform::UiText> levelText;
    platform::Handle<platform::UiText> nextLevelText;
    std::vector<platform::Handle<CurrencyUI>> currencyPanels;
    platform::Handle<platform::UiImage> vibImage;
    platform::Handle<platform::Transform> currencyParent;
    platform::Handle<platform::SceneObject> SwitchButton;
    platform::Handle<platform::SceneObject> TurretIn;
    bool started = false;

    // Fades in, registers its listeners and builds the currency counters.
    void Initialize() override;
    void ActivateTutorialPanel();
    // Accepts a level object's target and does nothing with it.
    void AddTargetIndicator(platform::SceneObject* target) { (void)target; }

    // Buttons. Start and restart act once per level.
    void HandleStartPlaying();
    void HandleRestartButton();
    void HandleVibChangeButton();
    void EnterTurretMode();
    void CloseTurretMode();

    // The restart button may act again.
    void ReleaseRestart() { restartPressed_ = false; }
    // The counter of a currency, or none.
    CurrencyUI* CounterOf(int currencyId) const;

    static constexpr float kStartDelay = 0.2f;
    static constexpr float kRestartDelay = 0.01f;
    static constexpr float kRestartButtonReveal = 4.0f;

private:
    void VibChange(Events::EventArgs* myBool);
    void SpendMoney(Events::EventArgs* cData);
    void LevelStart(Events::EventArgs* cData);
    void LevelRestart(Events::EventArgs* args);
    void LevelLoaded(Events::EventArgs* args);
    void TurretMode(Events::EventArgs* args);
    void BuildCounters();
    void ShowAllAmounts();

    bool initialized_ = false;
    bool startPressed_ = false;
    bool restartPressed_ = false;
};

}  // namespace Orbek::Managers::Menu
