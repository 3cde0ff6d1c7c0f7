/*
 * Starts a level's play state and turns experience into player levels. Loading puts this object
 * into the main manager's IGM, resets the skills and game parameters, and only then listens for
 * experience, so gains count against a fresh counter. Each gain flows from onXPGain to
 * checkLevelUp, which may raise the level and then sends the experience bar through the event bus.
 * The outcome events release the rescued fighters and switch haptics off. Bus, parameters and
 * counter may each be absent, so they are tested at each use.
 */
#include "play/InGameManager.h"

#include "platform/presentation/Animator.h"

#include <string>

#include "framework/boot/MainManager.h"
#include "framework/events/BoolArgs.h"
#include "framework/events/EventArgsAs.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "framework/timers/Delayer.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/loop/Application.h"
#include "platform/loop/Engine.h"
#include "platform/objects/Report.h"
#include "platform/physics/Physics.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/services/Haptics.h"
#include "platform/tweens/Tweens.h"
#include "play/ChapterWaveFormation.h"
#include "play/GameParameters.h"
#include "play/XPGainArgs.h"
#include "skills/IncrementingProperty.h"
#include "skills/SkillContainer.h"

namespace Orbek::Strondel {

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventManager;
using Orbek::Managers::Events::Listener;

void InGameManager::OnSceneLoadComplete() {
    MainManager* main = MainManager::Existing();
    if (main) {
        // Other level objects find this manager through IGM; SpawnPosAroundPlayer, for one,
        // registers itself through it and only logs an error when it is empty.
        main->IGM = this;
    } else {
        platform::ReportAbout(*this, platform::LogLevel::Error, "no main manager to register with");
    }
    // Undoes TapticClose, which switched haptics off when the previous level ended.
    platform::Haptics::SetEnabled(true);
    // Enemies never touch each other through physics: the crowd's separation keeps them apart,
    // and thousands of shell pairs would only cost broadphase work.
    platform::Physics::IgnoreLayerCollision(EnemyLayer, EnemyLayer);

    EventManager* bus = MainManager::ExistingBus();
    if (bus) {
        bus->Register(EventTypes::TurretModeActivated, Listener::Of<&InGameManager::TM>(this), true);
        bus->Register(EventTypes::TurretModeDeactivated, Listener::Of<&InGameManager::TM>(this), true);
        bus->Register(EventTypes::LevelSuccess, Listener::Of<&InGameManager::ReleaseRescued>(this), true);
        bus->Register(EventTypes::LevelFail, Listener::Of<&InGameManager::TapticClose>(this), true);
        bus->Register(EventTypes::LevelSuccess, Listener::Of<&InGameManager::TapticClose>(this), true);
    } else {
        platform::Log::Error("InGameManager " + gameObject().GetName() + ": no event bus; the level is not played");
    }

    platform::Application::SetKeepScreenAwake(true);

    // Dead bodies left over from the previous level are put away; each deactivation may run
    // callbacks, so the list is held by handle.
    std::vector<platform::Handle<platform::SceneObject>> bodies;
    for (platform::SceneObject* body : platform::Engine::Require().scenes().FindGameObjectsWithTag("DeathBody")) {
        bodies.emplace_back(body);
    }
    for (const auto& body : bodies) {
        if (platform::SceneObject* o = body.Get()) o->SetActive(false);
    }

    // The counter has to be reset before the checkLevelUp at the end of this method, which
    // compares currentXP with the counter's value and shows its Level.
    if (PassiveSkill* counter = ExperienceCounter.Get()) {
        counter->Reset();
    } else if (!reportedNoCounter_) {
        reportedNoCounter_ = true;
        platform::Log::Error("InGameManager " + gameObject().GetName() +
                             ": no ExperienceCounter is set; the player does not level up");
    }

    // An empty entry is passed over silently; an asset of another type is logged and the rest are
    // still loaded.
    for (const auto& entry : Incrementing) {
        if (auto* property = dynamic_cast<IncrementingProperty*>(entry.Get())) {
            property->init();
        } else if (entry) {
            platform::Log::Error("InGameManager: " + entry->GetName() +
                                 " in Incrementing is not an IncrementingProperty");
        }
    }
    if (SkillContainer* skills = SkillContainer::TryInstance()) skills->Reset();
    if (GameParameters* parameters = GameParameters::TryInstance()) parameters->Reset();

    // The level may be gone when the delay ends, so the callback holds a handle and does nothing
    // if it no longer resolves.
    const platform::Handle<InGameManager> self(this);
    Orbek::Utility::Delayer::Delay(*this, 0.1f, [self] {
        if (InGameManager* manager = self.Get()) manager->resetChapterProgressBar();
    });

    // Registered after the parameters' reset, so the change to WelcomeMenu made there does not
    // come back to this manager's own state listener.
    if (bus) {
        bus->Register(XPGainEvent, Listener::Of<&InGameManager::onXPGain>(this), true);
        bus->Register(EventTypes::LevelStart, Listener::Of<&InGameManager::LevelStart>(this), true);
        bus->Register(EventTypes::OnGameStateChanged, Listener::Of<&InGameManager::OnGameStateChange>(this), true);
    }

    // Sends the first experience bar; it can also level the player up at once if currentXP already
    // exceeds the first need.
    checkLevelUp();
}

void InGameManager::LevelStart(EventArgs*) {
    // No record is passed, so listeners receive a GameStateArg with the state that play started
    // from.
    if (GameParameters* parameters = GameParameters::TryInstance()) parameters->SetGameState(GameState::Playing);
    platform::Tweens::SetCapacity(500, 1000);
}

void InGameManager::onXPGain(EventArgs* args) {
    // Another record adds nothing but still tests for a level-up.
    if (const auto* gain = dynamic_cast<const XPGainArgs*>(args)) currentXP += gain->Amount;
    const GameParameters* parameters = GameParameters::TryInstance();
    const GameState state = parameters ? parameters->State : GameState::WelcomeMenu;
    // Experience gained after the outcome is still added above, but it neither levels the player
    // up nor moves the bar. Without game parameters the state counts as WelcomeMenu and the test
    // runs.
    if (state == GameState::Fail || state == GameState::Win) return;
    checkLevelUp();
}

void InGameManager::checkLevelUp() {
    PassiveSkill* counter = ExperienceCounter.Get();
    if (!counter) return;

    // Read before increment, which moves the counter on to the next level. With a need of 10, an
    // experience of 12 levels up and leaves 2, while exactly 10 does not level up. A surplus that
    // also covers the next need waits for the next call.
    const float need = counter->GetValue();
    if (currentXP > need) {
        currentXP -= need;
        counter->increment();
        onLevelUp.Invoke();
        // A zero delay runs inside the call: the state is LevelUp before the bar goes out.
        Orbek::Utility::Delayer::Delay(*this, 0.0f, [] {
            if (GameParameters* parameters = GameParameters::TryInstance())
                parameters->SetGameState(GameState::LevelUp);
        });
    }

    if (!XPBarArgs) XPBarArgs = std::make_unique<ProgressUpdateArgs>();
    // Read after a possible increment, so the bar is measured against the level just reached.
    const float denominator = counter->getNextLevelDiff();
    if (denominator > 0.0f) {
        XPBarArgs->percent = currentXP / denominator;
    } else {
        // A divisor of zero or less would give an infinite or negative fill, so the bar is sent
        // empty; the flag keeps the warning from repeating at every gain.
        XPBarArgs->percent = 0.0f;
        if (!reportedNoBarDivisor_) {
            reportedNoBarDivisor_ = true;
            platform::Log::Warning("InGameManager: " + counter->GetName() + " gives " + std::to_string(denominator) +
                                   " experience one level up; the experience bar stays empty");
        }
    }
    // Level counts from zero and the caption from one: Level 0 shows as "Level1".
    XPBarArgs->Text = "Level" + std::to_string(static_cast<long long>(counter->Level) + 1);
    Raise(EventTypes::OnXPBarUpdate, *XPBarArgs);
}

void InGameManager::resetChapterProgressBar() {
    pargs = std::make_unique<ProgressUpdateArgs>();
    pargs->percent = 0.0f;
    const ChapterWaveFormation* chapter = CurrentChapterWaveFormation();
    if (!chapter) return;  // the game parameters have said why
    // The caption uses the stored level as it is, while the chapter comes from the clamped one. A
    // stored level of 2 and a Count() of 5 give "Chapter 3 Wave5".
    pargs->Text = "Chapter " + std::to_string(static_cast<long long>(GameParameters::PlayerLevel()) + 1) + " Wave" +
                  std::to_string(chapter->Count());
    Raise(EventTypes::OnChapterBarUpdate, *pargs);
}

bool InGameManager::BossSpawned(platform::SceneObject* go) {
    Boss = go;
    if (const ::WaveExecutor* executor = waveExecutor.Get()) {
        // Copies the executor's flag, so the executor must have set bossSpawned before it calls
        // this; otherwise BossTime reads false although Boss is set.
        BossTime = executor->bossSpawned;
    } else {
        platform::Log::Error("InGameManager: the boss was created without a wave executor; BossTime stays " +
                             std::string(BossTime ? "true" : "false"));
    }
    return BossTime;
}

// Serves both turret events: the record's value decides, not which event was raised. A record of
// another type leaves TurretActive as it was.
void InGameManager::TM(EventArgs* args) {
    if (const auto* mode =
            Orbek::Managers::Events::EventArgsAs<Orbek::Managers::Events::BoolArgs>(args, "InGameManager.TM")) {
        TurretActive = mode->value;
    }
}

void InGameManager::ReleaseRescued(EventArgs*) {
    if (RescuedPeople.size() > DumpPeople.size()) {
        platform::Log::Error("InGameManager: " + std::to_string(RescuedPeople.size()) + " rescued fighters and " +
                             std::to_string(DumpPeople.size()) + " landing points; the others stay on the train");
    }
    // Pairs go by index up to the shorter list: 5 fighters and 3 points move fighters 0 to 2. A
    // pair with a missing fighter or point is skipped without shifting the later ones.
    for (std::size_t i = 0; i < RescuedPeople.size() && i < DumpPeople.size(); ++i) {
        platform::SceneObject* fighter = RescuedPeople[i].Get();
        const platform::SceneObject* point = DumpPeople[i].Get();
        if (!fighter || !point) continue;
        // Detached before the move starts, so the train's own motion no longer carries the fighter
        // during the tween.
        fighter->transform().SetParent(nullptr, true);
        platform::Tweens::Move(fighter->transform(), point->transform().position(), 0.26f);
        // The fighter's state machine sits on it or on its model below it.
        platform::Animator* animator = fighter->GetComponent<platform::Animator>();
        if (!animator) animator = fighter->GetComponentInChildren<platform::Animator>(true);
        if (animator) animator->SetTrigger("Clap");
    }
}

void InGameManager::TapticClose(EventArgs*) { platform::Haptics::SetEnabled(false); }

platform::Transform* InGameManager::GetRandomPos() const {
    if (RandomPoses.empty()) return nullptr;
    // Relies on Range leaving out its upper bound: 3 entries give 0 to 2. The chosen handle may
    // itself read as none, so callers must test the result even when the list has entries.
    return RandomPoses[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(RandomPoses.size())))]
        .Get();
}

void InGameManager::give1000() { Orbek::Managers::Events::EventRunner::EarnCurrency(0, 1000, true); }

void InGameManager::restartWithSuccess() { Orbek::Managers::Events::EventRunner::LevelSuccess(); }

void InGameManager::OnGameStateChange(EventArgs*) {}

// None has two causes: no game parameters, which is silent here, or no chapter, which
// CurrentChapter logs.
ChapterWaveFormation* InGameManager::CurrentChapterWaveFormation() const {
    const GameParameters* parameters = GameParameters::TryInstance();
    return parameters ? parameters->CurrentChapter() : nullptr;
}

// The record is passed by address and belongs to the sender; XPBarArgs is overwritten at the next
// update, so a listener should copy what it wants to keep. Without a bus the update is dropped
// silently.
void InGameManager::Raise(EventTypes type, ProgressUpdateArgs& args) const {
    if (EventManager* bus = MainManager::ExistingBus()) bus->InvokeEvent(type, &args);
}

// Boss, BossTime, TurretActive and spawnPosAroundPlayer are not listed: code fills them while the
// level runs.
STRONDEL_REGISTER(InGameManager, "InGameManager", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("BuildBin", &InGameManager::BuildBin)
    .Field("Incrementing", &InGameManager::Incrementing)
    .Field("Reset", &InGameManager::Reset)
    .Field("currentXP", &InGameManager::currentXP)
    .Field("XPGainEvent", &InGameManager::XPGainEvent)
    .Field("ExperienceCounter", &InGameManager::ExperienceCounter)
    .Field("onLevelUp", &InGameManager::onLevelUp)
    .Field("playerOBJ", &InGameManager::playerOBJ)
    .Field("RandomPoses", &InGameManager::RandomPoses)
    .Field("DumpPeople", &InGameManager::DumpPeople)
    .Field("vCamController", &InGameManager::vCamController)
    .Method("checkLevelUp", &InGameManager::checkLevelUp)
    .Method("resetChapterProgressBar", &InGameManager::resetChapterProgressBar)
    .Method("give1000", &InGameManager::give1000)
    .Method("restartWithSuccess", &InGameManager::restartWithSuccess);

}  // namespace Orbek::Strondel
