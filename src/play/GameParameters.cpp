/*
 * Holds the game state and picks the current chapter for the level code that shares this one
 * asset. The stored "Level" chooses the chapter, and Reset rewinds that chapter before sending the
 * game back to WelcomeMenu. A state change is written first and announced on the main manager's
 * event bus afterwards, so a listener that reads State finds the new value. A missing chapter or
 * bus is logged, and callers of CurrentChapter must be ready for none.
 */
#include "play/GameParameters.h"

#include <algorithm>
#include <string>

#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/GameStateArg.h"
#include "platform/base/Log.h"
#include "platform/objects/Report.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/store/Prefs.h"

using Orbek::Strondel::ChapterWaveFormation;

const char* GameParameters::StateName(GameState state) {
    switch (state) {
        case GameState::WelcomeMenu:
            return "WelcomeMenu";
        case GameState::Intro:
            return "Intro";
        case GameState::WaveWarning:
            return "WaveWarning";
        case GameState::Playing:
            return "Playing";
        case GameState::LevelUpPop:
            return "LevelUpPop";
        case GameState::ChestUpPop:
            return "ChestUpPop";
        case GameState::Outtro:
            return "Outtro";
        case GameState::Fail:
            return "Fail";
        case GameState::Win:
            return "Win";
        case GameState::LevelUp:
            return "LevelUp";
        case GameState::Pause:
            return "Pause";
    }
    // Reached only by a value outside the enumeration; SetGameState then logs the number instead
    // of a name.
    return nullptr;
}

int GameParameters::PlayerLevel() {
    const platform::Prefs* prefs = platform::Prefs::Current();
    return prefs ? prefs->GetInt("Level", 0) : 0;
}

ChapterWaveFormation* GameParameters::CurrentChapter() const {
    const Orbek::Strondel::ChapterSet* set = _Chapterset.Get();
    if (!set || set->Count() == 0) {
        platform::Log::Error("GameParameters " + GetName() + ": the chapter set has no chapters; no current chapter");
        return nullptr;
    }
    // A level past the end stays on the last chapter: with 5 chapters, level 7 gives index 4, and
    // a negative level gives 0. The empty set has to be turned away above, because clamp is
    // undefined when its upper bound, here -1, lies below the lower one.
    const int at = std::clamp(PlayerLevel(), 0, set->Count() - 1);
    ChapterWaveFormation* chapter = set->Get(at).Get();
    if (!chapter) {
        platform::ReportAbout(*this, platform::LogLevel::Error, "chapter " + std::to_string(at) + " is not set");
    }
    return chapter;
}

void GameParameters::SetGameState(GameState state, Orbek::Managers::Events::EventArgs* args) {
    if (state == State) {
        const char* name = StateName(state);
        platform::Log::Info(std::string("SameStateCall on SetGameState (") +
                            (name ? name : std::to_string(static_cast<int>(state)).c_str()) + ") No Events Called");
        return;
    }
    // Built before State is overwritten, so it holds the state being left. It lives on this call's
    // stack, so a listener must not keep the pointer.
    GameStateArg own(State);
    if (!args) args = &own;
    State = state;

    auto* main = Orbek::Managers::MainManager::Instance();
    auto* bus = main ? main->eventManager.get() : nullptr;
    // The new state stands even when nobody can be told of it.
    if (!bus) {
        platform::Log::Error("GameParameters.SetGameState: no event bus; OnGameStateChanged not raised");
        return;
    }
    bus->InvokeEvent(EventTypes::OnGameStateChanged, args);
}

void GameParameters::Reset() {
    if (ChapterWaveFormation* chapter = CurrentChapter()) chapter->Reset();
    // In WelcomeMenu already, this only logs and raises nothing. The kill count is cleared after
    // the announcement, not before it.
    SetGameState(GameState::WelcomeMenu, nullptr);
    STORE_EnemyKills = 0;
}

STRONDEL_REGISTER(GameParameters, "GameParameters", platform::TypeKind::DataAsset)
    .Field("_Chapterset", &GameParameters::_Chapterset)
    .Field("BasicEnemyBase", &GameParameters::BasicEnemyBase)
    .Field("collectFlyDistance", &GameParameters::collectFlyDistance)
    .Field("coinEjectSpeed", &GameParameters::coinEjectSpeed)
    .Field("DefaultAttackDistance", &GameParameters::DefaultAttackDistance)
    .Field("collectFlySmoothing", &GameParameters::collectFlySmoothing)
    .Field("HeadLaunchSpreadMultiplier", &GameParameters::HeadLaunchSpreadMultiplier)
    .Field("HeadLaunchHeightMultiplier", &GameParameters::HeadLaunchHeightMultiplier)
    .Field("enableDebugLog", &GameParameters::enableDebugLog)
    .Field("STORE_EnemyKills", &GameParameters::STORE_EnemyKills)
    .Field("State", &GameParameters::State)
    .Field("SpawnLimits", &GameParameters::SpawnLimits)
    .Field("SpawnInset", &GameParameters::SpawnInset)
    .Method("Reset", &GameParameters::Reset)
    .Method("HandleRemoteData", &GameParameters::HandleRemoteData);
