/*
 * Reports a run of levels as text lines on a stream and, when asked, also plays it. Once hooked to
 * the main manager's event bus, the event handlers record loads, starts, kills and outcomes, while
 * Update polls for what is watched without an event: waves, built stations and the periodic
 * status. The handlers mostly leave work behind as state, such as an owed autopilot or a button
 * waiting to be pressed, which a later Update carries out. A level start resets the per-level
 * state, so the outcome, kill and station logic depends on OnStarted having run for the current
 * level.
 */
#include "app/LevelProgress.h"

#include <cstdio>

#include "app/Autopilot.h"
#include "app/StateDump.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "framework/events/IntArgs.h"
#include "framework/events/Listener.h"
#include "hud/SkillButtonAssigner.h"
#include "hud/SkillUpgradeButton.h"
#include "levelflow/LevelManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/scenes/SceneManager.h"
#include "platform/store/Prefs.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiButtons.h"
#include "play/GameParameters.h"
#include "play/InGameManager.h"
#include "play/WaveExecutor.h"
#include "player/PlayerControl.h"
#include "train/CraftController.h"
#include "weapons/TurretScripts.h"

namespace app {
namespace {

using Orbek::Managers::MainManager;
using Orbek::Managers::Events::EventArgs;
using Orbek::Managers::Events::EventRunner;
using Orbek::Managers::Events::Listener;

// Gives an empty name without a manager, so a line then shows empty parentheses.
std::string CurrentScene(const MainManager* main) {
    return main ? Orbek::Managers::LevelManager::NameFromPath(main->lastLoadedScene) : std::string();
}

// Without a preference store the level counts as 0, the same as when the key is missing.
int StoredLevel() {
    const platform::Prefs* prefs = platform::Prefs::Current();
    return prefs ? prefs->GetInt("Level", 0) : 0;
}

// A script (or a damaged store) may hold a negative index; the level manager plays the order's
// entry at that index taken modulo the order's length, so the line names that position too.
std::string IndexText(int levelIndex) {
    std::string text = std::to_string(levelIndex);
    if (levelIndex >= 0) return text;
    const platform::ContentLibrary* content = platform::ContentLibrary::Current();
    if (!content) return text;
    for (const Orbek::Managers::LevelManager* manager : content->FindAll<Orbek::Managers::LevelManager>()) {
        const auto m = static_cast<long long>(manager->levelList.levels.size());
        if (m <= 0) continue;
        // The remainder in C++ takes the sign of the dividend, so a negative one is shifted up by
        // the length. With 5 levels, -1 gives -1 and so position 4, -7 gives -2 and so 3, and -5
        // gives 0 and stays there. The first manager with a non-empty list decides.
        const long long r = levelIndex % m;
        return text + " \u2192 plays " + std::to_string(r < 0 ? r + m : r);
    }
    return text;
}

}  // namespace

// The stream is held by reference and must outlive this object. A levelsToWin of 0 or less means
// there is no target.
LevelProgress::LevelProgress(std::ostream& err, int levelsToWin, bool autoplay)
    : err_(err), levelsToWin_(levelsToWin), autoplay_(autoplay) {}

// The registered listeners are bound to this object, so they have to leave the bus before it is
// gone.
LevelProgress::~LevelProgress() { Unhook(); }

// The manager's bus must exist; Update checks that before calling. Setting main_ is what ends
// Update's search for a manager, and any listener added here needs its counterpart in Unhook.
void LevelProgress::Hook(MainManager& main) {
    auto* bus = main.EventManager();
    bus->Register(EventTypes::LevelLoaded, Listener::Of<&LevelProgress::OnLoaded>(this));
    bus->Register(EventTypes::LevelStart, Listener::Of<&LevelProgress::OnStarted>(this));
    bus->Register(EventTypes::LevelSuccess, Listener::Of<&LevelProgress::OnSuccess>(this));
    bus->Register(EventTypes::LevelFail, Listener::Of<&LevelProgress::OnFail>(this));
    bus->Register(EventTypes::OnEnemyDeath, Listener::Of<&LevelProgress::OnEnemyDeath>(this));
    main_ = &main;
}

// Does nothing if no manager was hooked or its bus is gone. The listeners are built again from the
// same methods and object, which is how the bus is told which ones to remove.
void LevelProgress::Unhook() {
    MainManager* main = main_.Get();
    if (!main || !main->EventManager()) return;
    auto* bus = main->EventManager();
    bus->Unregister(EventTypes::LevelLoaded, Listener::Of<&LevelProgress::OnLoaded>(this));
    bus->Unregister(EventTypes::LevelStart, Listener::Of<&LevelProgress::OnStarted>(this));
    bus->Unregister(EventTypes::LevelSuccess, Listener::Of<&LevelProgress::OnSuccess>(this));
    bus->Unregister(EventTypes::LevelFail, Listener::Of<&LevelProgress::OnFail>(this));
    bus->Unregister(EventTypes::OnEnemyDeath, Listener::Of<&LevelProgress::OnEnemyDeath>(this));
    main_.Reset();
}

// Run repeatedly by the owner. Until a manager with a bus turns up, a call does no more than look
// for one and hook it.
void LevelProgress::Update() {
    if (!main_) {
        MainManager* main = MainManager::Existing();
        if (main && main->EventManager()) Hook(*main);
        return;
    }
    WatchPlay();
    WatchStations();
    const double now = platform::Time::GameTimePrecise();
    if (pilotOwed_) HandOverToAutopilot();
    // A negative loadedAt_ means no load has been seen. Once kStartAfter has passed, the press is
    // repeated on every Update until OnStarted sets started_.
    if (autoplay_ && !started_ && loadedAt_ >= 0.0 && now - loadedAt_ > kStartAfter) {
        platform::UiButtons::PressByName(kStartButton);
    }
    if (autoplay_) {
        const GameParameters* parameters = GameParameters::TryInstance();
        if (parameters && parameters->State == GameState::LevelUp) ChooseSkill();
    }
    if (press_) {
        // The button may appear some time after the outcome, so a failed press is tried again on
        // the next Update. Running out of patience prints one complaint but does not end the
        // attempts.
        if (platform::UiButtons::PressByName(press_)) {
            press_ = nullptr;
        } else if (!pressReported_ && now - pressSince_ > kPanelPatience) {
            pressReported_ = true;
            err_ << "strondel: no button \"" << press_ << "\" to press " << kPanelPatience
                 << " s after the level's outcome\n";
        }
    }
}

// Without a win target or autoplay the panel is left to whoever is playing. The pointer itself is
// kept, not a copy of the text, so the name must live until the press succeeds or a new level
// starts.
void LevelProgress::AwaitPanel(const char* button) {
    if (levelsToWin_ <= 0 && !autoplay_) return;
    press_ = button;
    pressSince_ = platform::Time::GameTimePrecise();
    pressReported_ = false;
}

void LevelProgress::Line(const std::string& what, int levelIndex) {
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", platform::Time::GameTimePrecise());
    err_ << "strondel: " << time << " s: level " << IndexText(levelIndex) << " (" << CurrentScene(main_.Get()) << ") "
         << what << '\n';
}

void LevelProgress::WatchPlay() {
    const WaveExecutor* waves = StateDump::Waves();
    // A different executor counts its waves from its own start, so the counts reported so far are
    // dropped with the old one.
    if (waves && waves->Id() != watchedExecutor_) {
        watchedExecutor_ = waves->Id();
        wavesStarted_ = 0;
        wavesCleared_ = 0;
    }
    if (waves) {
        const int number = StateDump::WaveNumber().value_or(0);
        // The local counts catch up with the executor's one line at a time, so several steps
        // between two Updates still give a line each. Clears come before starts, so a wave that
        // ends just as the next begins is reported in that order.
        while (wavesCleared_ < waves->WavesCleared) {
            ++wavesCleared_;
            Line("wave " + std::to_string(number) + " cleared", levelIndex_);
        }
        while (wavesStarted_ < waves->WavesStarted) {
            ++wavesStarted_;
            Line("wave " + std::to_string(number) + " started: " + std::to_string(waves->TotalEnemiesInWave) +
                     " enemies",
                 levelIndex_);
        }
    }
    const double now = platform::Time::GameTimePrecise();
    // A negative time switches the status off between an outcome and the next start. The small
    // tolerance lets a time that falls short by rounding alone count as due. The next time is
    // counted from now, so a long gap gives one status line, not a burst of overdue ones.
    if (nextStatusAt_ >= 0.0 && now + 1e-9 >= nextStatusAt_) {
        nextStatusAt_ = now + kStatusEvery;
        const std::optional<int> living = StateDump::LivingEnemies();
        const std::optional<float> health = StateDump::PlayerHealth();
        char healthText[32] = "none";
        if (health) std::snprintf(healthText, sizeof healthText, "%.1f", static_cast<double>(*health));
        platform::Engine* engine = platform::Engine::Current();
        const TurretScripts* turret = engine ? engine->scenes().FindObjectOfType<TurretScripts>() : nullptr;
        std::string line = "status: " + (living ? std::to_string(*living) : std::string("no")) +
                           " enemies alive, player health " + healthText + ", " + std::to_string(levelKills_) +
                           " killed in the level, " + std::to_string(turret ? turret->Kills() : 0) + " by the turret";
        if (autoplay_) {
            MainManager* main = main_.Get();
            const Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr;
            const platform::SceneObject* player = igm ? igm->playerOBJ.Get() : nullptr;
            const Autopilot* pilot = player ? player->GetComponent<Autopilot>() : nullptr;
            if (pilot) line += std::string(", autopilot ") + pilot->Doing();
        }
        Line(line, levelIndex_);
    }
}

void LevelProgress::OnLoaded(EventArgs*) {
    if (loadedLinesOwed_ > 0) {
        --loadedLinesOwed_;  // already printed by the start it raised
        return;
    }
    // The start has not yet delivered its index, so levelIndex_ may still belong to the previous
    // level and the stored one is used.
    Line("loaded", StoredLevel());
    ++loadedLines_;
    started_ = false;
    loadedAt_ = platform::Time::GameTimePrecise();
}

void LevelProgress::OnEnemyDeath(EventArgs*) {
    ++kills_;
    ++levelKills_;
}

void LevelProgress::HandOverToAutopilot() {
    // Cleared before anything can fail, so a level without a player is reported once and not on
    // every Update.
    pilotOwed_ = false;
    MainManager* main = main_.Get();
    const Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr;
    platform::SceneObject* player = igm ? igm->playerOBJ.Get() : nullptr;
    PlayerControl* control = player ? player->GetComponent<PlayerControl>() : nullptr;
    if (!control) {
        err_ << "strondel: autoplay: the level has no player to play\n";
        return;
    }
    Autopilot* pilot = player->GetComponent<Autopilot>();
    if (!pilot) pilot = player->AddComponent<Autopilot>().Get();
    // The control is looked up again, so that no pointer obtained before the component was added
    // is used after it.
    if (pilot && (control = player->GetComponent<PlayerControl>())) control->SetInputAdapter(*pilot);
}

namespace {

// The autopilot's taste: damage around the player first, then what keeps it alive.
constexpr const char* kSkillPreference[] = {
    "SHOCK WAVE", "POISON CLOUD", "LIGHTNING RING", "FIRE CONE", "NOVA EXPLOSION", "BULLET RAIN", "FLAME THROWER",
    "DAMAGE",     "HEALTH",       "FIELD DAMAGE",   "SPEED",     "FIRE RATE",      "SIDE GUNNER"};

// A lower rank is better: "SHOCK WAVE" gives 0, "DAMAGE" 7, and a name not in the list 13, behind
// all listed ones. The match is exact, including case.
int Preference(const std::string& name) {
    int rank = 0;
    for (const char* preferred : kSkillPreference) {
        if (name == preferred) return rank;
        ++rank;
    }
    return rank;
}

}  // namespace

// Called on every Update while the game is in its level-up state, so finding no usable button, or
// a press that fails, just means another try next time.
void LevelProgress::ChooseSkill() {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    SkillUpgradeButton* best = nullptr;
    int bestRank = 0;
    for (SkillButtonAssigner* panel : engine->scenes().FindObjectsOfType<SkillButtonAssigner>(false)) {
        for (const auto& handle : panel->Buttons) {
            SkillUpgradeButton* button = handle.Get();
            if (!button || !button->gameObject().activeInHierarchy() || !button->Skill) continue;
            const int rank = Preference(button->Skill->name);
            // The strict comparison keeps the first button found when ranks tie, as two unlisted
            // skills do.
            if (!best || rank < bestRank) {
                best = button;
                bestRank = rank;
            }
        }
    }
    if (!best) return;
    // Captured before the press: the choice runs game code that may end anything.
    const std::string name = best->Skill->name;
    // The level is read before the press, so one is added to name the level the choice leads to.
    const int level = best->Skill->Level + 1;
    if (platform::UiButtons::Press(best->gameObject().GetComponent<platform::UiButton>())) {
        ++skillsChosen_;
        Line("skill chosen: " + name + " (level " + std::to_string(level) + ")", levelIndex_);
    }
}

// Reports a station once, when it is first seen unlocked. stations_ and builtSeen_ run in parallel
// and must change together. The count covers stations of the same kind that still exist: with four
// turret stations, two of them unlocked, the line says "2 of 4".
void LevelProgress::WatchStations() {
    for (std::size_t i = 0; i < stations_.size(); ++i) {
        const CraftController* station = stations_[i].Get();
        if (!station || builtSeen_[i] || !station->unlocked) continue;
        builtSeen_[i] = true;
        int built = 0;
        int total = 0;
        for (std::size_t k = 0; k < stations_.size(); ++k) {
            const CraftController* other = stations_[k].Get();
            if (!other || other->turret != station->turret) continue;
            ++total;
            built += other->unlocked ? 1 : 0;
        }
        Line(std::string(station->turret ? "turret station " : "rail station ") + station->gameObject().GetName() +
                 " built (" + std::to_string(built) + " of " + std::to_string(total) + ")",
             levelIndex_);
    }
}

void LevelProgress::OnStarted(EventArgs* args) {
    auto* index = dynamic_cast<Orbek::Managers::Events::IntArgs*>(args);
    levelIndex_ = index ? index->value : StoredLevel();
    // Without a start button the level starts from inside its LevelLoaded dispatch, before this
    // listener's turn in it: the loaded line comes first all the same.
    if (loadedLines_ <= startedLines_) {
        Line("loaded", levelIndex_);
        ++loadedLines_;
        // For a first level that starts inside its load, both counts are 0, so the loaded line is
        // printed here and one is owed. OnLoaded then uses up that debt and returns early, which
        // also keeps it from setting started_ back to false for a level already running.
        ++loadedLinesOwed_;
    }
    Line("started", levelIndex_);
    ++startedLines_;
    outcomeSeen_ = false;
    started_ = true;
    press_ = nullptr;
    nextStatusAt_ = platform::Time::GameTimePrecise() + kStatusEvery;
    // Set by the first start after the target is reached, not by the win itself: with a target of
    // 1, winning leaves it alone and the following level's start sets it.
    if (levelsToWin_ > 0 && levelsWon_ >= levelsToWin_) nextStarted_ = true;
    pilotOwed_ = autoplay_;
    // Only the level's count restarts; kills_ runs on across levels.
    levelKills_ = 0;
    stations_.clear();
    builtSeen_.clear();
    if (platform::Engine* engine = platform::Engine::Current()) {
        for (CraftController* station : engine->scenes().FindObjectsOfType<CraftController>(true)) {
            stations_.emplace_back(station);
            // Stations a restored snapshot built are not news.
            builtSeen_.push_back(station->unlocked);
        }
    }
}

void LevelProgress::OnSuccess(EventArgs*) {
    // Stops the status lines even when the outcome itself is a repeat and is ignored below.
    nextStatusAt_ = -1.0;
    // Only a level's first outcome counts and brings up a panel.
    if (outcomeSeen_) return;
    outcomeSeen_ = true;
    ++levelsWon_;
    Line("won", levelIndex_);
    AwaitPanel(kNextLevelButton);
}

void LevelProgress::OnFail(EventArgs*) {
    nextStatusAt_ = -1.0;
    // The flag is shared with OnSuccess, so a failure after a win in the same level is neither
    // counted nor allowed to replace the awaited button.
    if (outcomeSeen_) return;
    outcomeSeen_ = true;
    const std::optional<float> health = StateDump::PlayerHealth();
    // Tells a death apart from other failures; with no health reading, only the failed line
    // appears.
    if (health && *health <= 0.0f) Line("player died", levelIndex_);
    ++levelsLost_;
    Line("failed", levelIndex_);
    AwaitPanel(kRestartButton);
}

}  // namespace app
