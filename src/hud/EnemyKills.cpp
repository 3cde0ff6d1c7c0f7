/*
 * Turns the kill count into coins and label text whenever a state event finds the game in Playing.
 * Scene load hooks the handler to the event and disabling unhooks it, with one flag shared by both
 * so that the listener is added once. The handler reads the kills and the factor afresh each time,
 * pays through EventRunner and then writes the total.
 */
#include "hud/EnemyKills.h"

#include <cmath>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "hud/NumberText.h"
#include "platform/base/Log.h"
#include "platform/base/Math.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"
#include "play/GameParameters.h"
#include "skills/IncrementingProperty.h"

namespace Orbek::Strondel {

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::Listener;

// Factor 1 and 3 kills make 3, halved to 1.5 and rounded up to 2 coins. The cast comes first so
// that the product is formed in double, which holds large kill counts that float would round.
int EnemyKills::KillPayout(float income, int kills) {
    return platform::Math::SaturateToInt(std::ceil(static_cast<double>(income) * kills * 0.5));
}

// Rounds before halving, so the result can end in .5: factor 1 and 3 kills give 1.5.
double EnemyKills::KillShown(float income, int kills) {
    return platform::Math::SaturateToInt(std::ceil(static_cast<double>(income) * kills)) * 0.5;
}

void EnemyKills::OnSceneLoadComplete() {
    if (registered) return;
    MainManager* main = MainManager::Existing();
    auto* bus = main ? main->EventManager() : nullptr;
    if (!bus) {
        platform::Log::Error("EnemyKills " + gameObject().GetName() + ": no event bus; kills are not paid");
        // The flag is still false here, so the next scene load tries again.
        return;
    }
    registered = true;
    bus->Register(EventTypes::OnGameStateChanged, Listener::Of<&EnemyKills::UpdateEnemyKill>(this));
}

void EnemyKills::OnDisable() {
    if (!registered) return;
    MainManager* main = MainManager::Existing();
    if (auto* bus = main ? main->EventManager() : nullptr) {
        bus->Unregister(EventTypes::OnGameStateChanged, Listener::Of<&EnemyKills::UpdateEnemyKill>(this));
        registered = false;
    }
}

void EnemyKills::UpdateEnemyKill(Orbek::Managers::Events::EventArgs*) {
    GameParameters* parameters = GameParameters::Instance();
    if (!parameters || parameters->State != GameState::Playing) return;
    const int kills = parameters->STORE_EnemyKills;
    IncrementingProperty* income = Income.Get();
    // A missing Income counts as factor 0: the labels are still written and the amounts come to 0.
    const float i = income ? income->GetValue() : 0.0f;
    if (!income) platform::Log::Warning("EnemyKills " + gameObject().GetName() + ": no Income; kills pay nothing");
    if (platform::UiText* text = KillText.Get()) NumberText::Int(kills, text->text);
    double shown = KillShown(i, kills);
    Orbek::Managers::Events::EventRunner::EarnCurrency(0, KillPayout(i, kills), true);
    if (alsoBoss) {
        const ChapterWaveFormation* chapter = parameters->CurrentChapter();
        // The boss part is not halved: factor 1.5 and BossValue 25 give 37.5, so 38. Without a
        // chapter it is 0.
        const int b =
            platform::Math::SaturateToInt(std::ceil(static_cast<double>(i) * (chapter ? chapter->BossValue : 0)));
        shown += b;
        Orbek::Managers::Events::EventRunner::EarnCurrency(0, b, true);
    }
    if (platform::UiText* text = SavesText.Get()) NumberText::Whole(shown, text->text);
}

STRONDEL_REGISTER(EnemyKills, "EnemyKills", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("KillText", &EnemyKills::KillText)
    .Field("SavesText", &EnemyKills::SavesText)
    .Field("Income", &EnemyKills::Income)
    .Field("alsoBoss", &EnemyKills::alsoBoss);

}  // namespace Orbek::Strondel
