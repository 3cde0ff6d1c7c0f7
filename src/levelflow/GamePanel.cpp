/*
 * Keeps the in-level display in step with the game by listening to the event bus, and turns button
 * presses into events or manager calls. Initialize connects the listeners and builds the counters
 * once; from then on the handlers show or hide objects and copy amounts out of the currency
 * manager. Buttons do not update the display themselves: the events that follow a press do. The
 * pressed flags block repeated presses until LevelLoaded clears them for the next level. Counters
 * are found by position, so currencyPanels has to stay in the order of the currency manager's
 * list.
 */
#include "levelflow/GamePanel.h"

#include "currency/CurrencyManager.h"
#include "framework/boot/AssetManager.h"
#include "framework/boot/EditorGameSettings.h"
#include "framework/boot/MainManager.h"
#include "framework/events/BoolArgs.h"
#include "framework/events/CurrencyArgs.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "framework/events/Listener.h"
#include "platform/base/Log.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/tweens/Tweens.h"
#include "platform/ui/UiRect.h"
#include "play/GameParameters.h"
#include "services/SettingsManager.h"

namespace Orbek::Managers::Menu {

using Events::EventArgs;
using Events::EventRunner;
using Events::Listener;

namespace {

// A handle with no live object is skipped, so unset fields and destroyed objects need no check by
// the callers.
void SetShown(const platform::Handle<platform::SceneObject>& object, bool shown) {
    if (platform::SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void GamePanel::Initialize() {
    PanelManager::Initialize();
    Appear(nullptr);
    // The base setup and the fade-in above run on every call; the listeners and counters below are
    // made once, since a second round would double both.
    if (initialized_) return;
    MainManager* main = MainManager::Existing();
    Events::EventManager* bus = main ? main->EventManager() : nullptr;
    if (!bus) {
        platform::Log::Error("GamePanel: no event bus; the panel does not follow the game");
        return;
    }
    // Still false after the missing-bus return, so a later Initialize can try again.
    initialized_ = true;
    bus->Register(EventTypes::VibrationChange, Listener::Of<&GamePanel::VibChange>(this));
    bus->Register(EventTypes::CurrencySpent, Listener::Of<&GamePanel::SpendMoney>(this));
    bus->Register(EventTypes::CurrencyEarned, Listener::Of<&GamePanel::SpendMoney>(this));
    bus->Register(EventTypes::LevelStart, Listener::Of<&GamePanel::LevelStart>(this));
    // A finished level gets the same treatment as a restarted one, because both lead to a new
    // load.
    bus->Register(EventTypes::LevelFinish, Listener::Of<&GamePanel::LevelRestart>(this));
    bus->Register(EventTypes::LevelRestart, Listener::Of<&GamePanel::LevelRestart>(this));
    bus->Register(EventTypes::LevelLoaded, Listener::Of<&GamePanel::LevelLoaded>(this));
    bus->Register(EventTypes::TurretModeActivated, Listener::Of<&GamePanel::TurretMode>(this));
    bus->Register(EventTypes::TurretModeDeactivated, Listener::Of<&GamePanel::TurretMode>(this));
    BuildCounters();
    ActivateTutorialPanel();
}

void GamePanel::BuildCounters() {
    MainManager* main = MainManager::Existing();
    CurrencyManager* currencies = main ? main->CurrencyManager() : nullptr;
    if (!currencies) return;
    // `main` needs no check here: `currencies` is non-null, and it can only have come from an
    // existing main manager.
    const ::AssetManager* assets = main->AssetManager();
    const platform::Template* counter = assets ? assets->GetPrefab("CurrencyUI") : nullptr;
    if (!counter) {
        platform::Log::Warning("GamePanel: no \"CurrencyUI\" template; no currency counters are shown");
        return;
    }
    platform::Transform* parent = currencyParent.Get();
    // Without an authored parent the counters go directly under the panel.
    if (!parent) parent = &gameObject().transform();
    for (const Currencies::Currency& currency : currencies->currencies) {
        // Made under the parent at once, so the counter lives in the manager scene with the panel.
        platform::SceneObject& instance = *counter->Instantiate(parent->position(), parent->rotation(), parent);
        CurrencyUI* ui = instance.GetComponent<CurrencyUI>();
        // Stops instead of skipping the entry: with a gap, the later counters would sit one place
        // too low and CounterOf would return the wrong currency's counter.
        if (!ui) {
            platform::Log::Error("GamePanel: the \"CurrencyUI\" template has no CurrencyUI");
            return;
        }
        // The position in this list is the currency id: the counter for currencies[2] is
        // currencyPanels[2].
        currencyPanels.emplace_back(ui);
        if (CurrencyUI* live = currencyPanels.back().Get()) {
            live->Initialize(currency.currencyImage, currency.currencySign, currency.currencyAmount);
        }
    }
}

CurrencyUI* GamePanel::CounterOf(int currencyId) const {
    // The range is tested before the cast, because a negative id would turn into a huge unsigned
    // index. A counter that has been destroyed gives null too.
    if (currencyId < 0 || currencyId >= static_cast<int>(currencyPanels.size())) return nullptr;
    return currencyPanels[static_cast<std::size_t>(currencyId)].Get();
}

void GamePanel::ActivateTutorialPanel() {
    MainManager* main = MainManager::Existing();
    const ::EditorGameSettings* settings = main ? main->EditorGameSettings() : nullptr;
    if (!settings || settings->controllerType == ControllerType::None) return;
    // ControllerType::None has no hint, so the list starts at the value after it: type 1 uses
    // tutorialPanels[0], type 3 uses tutorialPanels[2].
    const int index = static_cast<int>(settings->controllerType) - 1;
    if (index < 0 || index >= static_cast<int>(tutorialPanels.size())) {
        platform::Log::Warning("GamePanel: no tutorial hint for controller type " + std::to_string(index + 1));
        return;
    }
    SetShown(tutorialPanels[static_cast<std::size_t>(index)], true);
}

void GamePanel::VibChange(EventArgs* myBool) {
    auto* on = dynamic_cast<Events::BoolArgs*>(myBool);
    // The pointer cast gives null both for a null record and for one of another type, so either
    // one throws.
    if (!on) throw platform::NullReferenceError("GamePanel.VibChange: the record is not a BoolArgs");
    platform::UiImage* icon = vibImage.Get();
    if (!icon) return;
    MainManager* main = MainManager::Existing();
    const ::AssetManager* assets = main ? main->AssetManager() : nullptr;
    platform::Sprite* sprite = assets ? assets->GetSprite(on->value ? "VibOn" : "VibOff") : nullptr;
    // Also called with null when there is no asset manager, so the icon does not keep showing the
    // former state.
    icon->SetSprite(sprite);
}

void GamePanel::ShowAllAmounts() {
    MainManager* main = MainManager::Existing();
    CurrencyManager* currencies = main ? main->CurrencyManager() : nullptr;
    if (!currencies) return;
    // Bounded by both lists, since BuildCounters may have stopped early and left fewer counters
    // than currencies.
    for (std::size_t i = 0; i < currencies->currencies.size() && i < currencyPanels.size(); ++i) {
        if (CurrencyUI* ui = currencyPanels[i].Get()) ui->SetCurrency(currencies->currencies[i].currencyAmount);
    }
}

void GamePanel::SpendMoney(EventArgs* cData) {
    auto* change = dynamic_cast<Events::CurrencyArgs*>(cData);
    if (!change) throw platform::NullReferenceError("GamePanel.SpendMoney: the record is not a CurrencyArgs");
    MainManager* main = MainManager::Existing();
    CurrencyManager* currencies = main ? main->CurrencyManager() : nullptr;
    CurrencyUI* ui = CounterOf(change->currencyId);
    // CounterOf has already refused negative ids, so only the upper bound of the currency list is
    // left to test.
    if (!currencies || !ui || change->currencyId >= static_cast<int>(currencies->currencies.size())) return;
    // The record tells which currency changed; the amount shown is the manager's current total.
    // Spending and earning can therefore share this handler.
    const std::int32_t amount = currencies->currencies[static_cast<std::size_t>(change->currencyId)].currencyAmount;
    if (change->addIncrementally)
        ui->SetCurrencyIncremental(amount);
    else
        ui->SetCurrency(amount);
}

void GamePanel::LevelStart(EventArgs*) {
    for (const auto& hint : tutorialPanels) SetShown(hint, false);
}

void GamePanel::LevelRestart(EventArgs*) {
    SetShown(SwitchButton, false);
    // A copy of the handle goes into the delayed call, which then looks the button up when it
    // fires and does nothing if the button is gone.
    platform::Handle<platform::SceneObject> restart = restartButton;
    // Timed from the restart, and LevelLoaded does not cancel it: a level that loads after 1 s
    // hides the button, and this call shows it 3 s later.
    platform::Tweens::DelayedCall(*this, kRestartButtonReveal, [restart] { SetShown(restart, true); });
    // The hint comes back for the coming level and stays until LevelStart hides it.
    ActivateTutorialPanel();
}

void GamePanel::LevelLoaded(EventArgs*) {
    SetShown(SwitchButton, false);
    started = true;
    // Both buttons are armed again here, once the new level is in, and not when their delayed
    // calls fire; presses during the load are ignored.
    startPressed_ = false;
    restartPressed_ = false;
    SetShown(restartButton, false);
    // Reads every amount afresh, so the counters are right even if a total changed without a
    // currency event.
    ShowAllAmounts();
}

void GamePanel::TurretMode(EventArgs* args) {
    auto* in = dynamic_cast<Events::BoolArgs*>(args);
    if (!in) throw platform::NullReferenceError("GamePanel.TurretMode: the record is not a BoolArgs");
    // Both turret events arrive here, and the record's value decides between them, not the event
    // type. TurretIn is hidden on entry and is not shown again by the other branch.
    if (in->value) {
        SetShown(SwitchButton, true);
        SetShown(TurretIn, false);
    } else {
        SetShown(SwitchButton, false);
    }
}

void GamePanel::HandleStartPlaying() {
    // A second press within the delay would start the level twice.
    if (startPressed_) return;
    startPressed_ = true;
    platform::Tweens::DelayedCall(*this, kStartDelay, [] { EventRunner::LevelStart(); });
}

void GamePanel::HandleRestartButton() {
    if (restartPressed_) return;
    // Set before anything is raised, so a press that arrives during the events or the delay finds
    // the button spent.
    restartPressed_ = true;
    if (GameParameters* parameters = GameParameters::TryInstance()) {
        if (Orbek::Strondel::ChapterWaveFormation* chapter = parameters->CurrentChapter()) chapter->Reset();
    }
    EventRunner::DeleteSave();
    // The second DeleteSave comes directly before the scene load, after whatever else ran in the
    // 0.01 s since the first.
    platform::Tweens::DelayedCall(*this, kRestartDelay, [] {
        EventRunner::DeleteSave();
        EventRunner::LoadSceneStart(false);
    });
}

void GamePanel::HandleVibChangeButton() {
    MainManager* main = MainManager::Existing();
    SettingsManager* settings = main ? main->SettingsManager() : nullptr;
    if (!settings) {
        platform::Log::Error("GamePanel: no settings manager; the vibration setting is unchanged");
        return;
    }
    // Only the setting is changed here; the icon follows in VibChange when VibrationChange is
    // raised.
    settings->ChangeVib(!settings->vibOn);
}

void GamePanel::EnterTurretMode() { EventRunner::TriggerTurretMode(); }

void GamePanel::CloseTurretMode() {
    // The record lives on the stack, so it is valid only until the call returns; a listener must
    // not keep the pointer.
    Events::BoolArgs off(false);
    EventRunner::TurretModeDeactive(&off);
}

// currencyPanels is left out of the fields because BuildCounters fills it at run time.
STRONDEL_REGISTER(GamePanel, "GamePanel", platform::TypeKind::Component)
    .Base<PanelManager>()
    .Field("restartButton", &GamePanel::restartButton)
    .Field("tutorialPanels", &GamePanel::tutorialPanels)
    .Field("levelText", &GamePanel::levelText)
    .Field("nextLevelText", &GamePanel::nextLevelText)
    .Field("vibImage", &GamePanel::vibImage)
    .Field("currencyParent", &GamePanel::currencyParent)
    .Field("SwitchButton", &GamePanel::SwitchButton)
    .Field("TurretIn", &GamePanel::TurretIn)
    .Method("HandleStartPlaying", &GamePanel::HandleStartPlaying)
    .Method("HandleRestartButton", &GamePanel::HandleRestartButton)
    .Method("HandleVibChangeButton", &GamePanel::HandleVibChangeButton)
    .Method("EnterTurretMode", &GamePanel::EnterTurretMode)
    .Method("CloseTurretMode", &GamePanel::CloseTurretMode)
    .Method("ActivateTutorialPanel", &GamePanel::ActivateTutorialPanel);

}  // namespace Orbek::Managers::Menu
