/*
 * Takes a snapshot of the running game and returns it as JSON text. The figures are looked up
 * afresh on each call, mostly by walking from the main manager through its IGM handle to the wave
 * executor or the player. A link in that chain may be empty, so the small lookups return nullopt
 * and Json turns that into null, which keeps "no source" apart from a real zero. Json builds on
 * those lookups and adds what it finds in the scenes, the skill container, the currencies and the
 * preferences.
 */
#include "app/StateDump.h"

#include <nlohmann/json.hpp>

#include "currency/CurrencyManager.h"
#include "framework/boot/MainManager.h"
#include "hud/SkillButtonAssigner.h"
#include "hud/SkillUpgradeButton.h"
#include "levelflow/LevelManager.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/scenes/SceneManager.h"
#include "platform/store/Prefs.h"
#include "play/ChapterWaveFormation.h"
#include "play/GameParameters.h"
#include "play/InGameManager.h"
#include "play/WaveExecutor.h"
#include "player/CollectableControler.h"
#include "player/PlayerHP.h"
#include "skills/SkillContainer.h"
#include "train/CraftController.h"
#include "train/RailController.h"
#include "train/TrainMove.h"

namespace app {

// Stops with null at the first empty link: main manager, IGM, waveExecutor. The lookups for living
// enemies, their damage and the wave number all begin here, so they agree on when there is no wave
// source.
const WaveExecutor* StateDump::Waves() {
    const Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    const Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr;
    return igm ? igm->waveExecutor.Get() : nullptr;
}

// With an executor but nobody alive the result is 0; nullopt is kept for having no executor.
std::optional<int> StateDump::LivingEnemies() {
    const WaveExecutor* waves = Waves();
    if (!waves) return std::nullopt;
    int living = 0;
    for (const auto& enemy : waves->Enemies) {
        // Entries of Enemies can be empty handles, so the handle is tested before IsDead() is
        // called on it.
        if (enemy && !enemy->IsDead()) ++living;
    }
    return living;
}

// Adds two parts per enemy: TotalDamageTaken, and the health already lost. With TotalDamageTaken
// 5, maxhp 100 and Health 70 an enemy adds 5 + 30 = 35.
std::optional<float> StateDump::DamageOnLivingEnemies() {
    const WaveExecutor* waves = Waves();
    if (!waves) return std::nullopt;
    float damage = 0.0f;
    for (const auto& handle : waves->Enemies) {
        const Orbek::Strondel::EnemyBase* enemy = handle.Get();
        // Being alive is judged by Health here, while LivingEnemies asks IsDead(). The test also
        // keeps a dead enemy's full health from being added to the sum.
        if (enemy && enemy->Health > 0.0f) damage += enemy->TotalDamageTaken + (enemy->maxhp - enemy->Health);
    }
    return damage;
}

// Returns nullopt both when no player is found and when the player has no PlayerHP component.
std::optional<float> StateDump::PlayerHealth() {
    const Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    const Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr;
    const platform::SceneObject* player = igm ? igm->playerOBJ.Get() : nullptr;
    if (!player) {
        // The second source is asked only when the IGM gives no player. Json reads position and
        // carried stack from the IGM alone, so a dump can hold a health figure beside a null
        // position.
        const GameParameters* parameters = GameParameters::TryInstance();
        player = parameters ? parameters->PlayerInstance.Get() : nullptr;
    }
    const auto* health = player ? player->GetComponent<PlayerHP>() : nullptr;
    if (!health) return std::nullopt;
    return health->CurrentLife;
}

// Index counts from zero: an Index of 2 is reported as 3, and an Index of -1 as 0. Without a
// current formation there is no number at all.
std::optional<int> StateDump::WaveNumber() {
    const WaveExecutor* waves = Waves();
    const Orbek::Strondel::ChapterWaveFormation* chapter = waves ? waves->CurrentChapterWaveFormation() : nullptr;
    if (!chapter) return std::nullopt;
    return chapter->Index + 1;
}

// ordered_json keeps insertion order, so the order of the assignments below is the order of the
// keys in the text; moving one changes the output. The indent of -1 in the final dump call is what
// keeps the text on one line.
std::string StateDump::Json(const std::string& label) {
    using Json = nlohmann::ordered_json;
    Json dump;
    dump["dump"] = label;
    dump["time"] = platform::Time::GameTimePrecise();
    const GameParameters* parameters = GameParameters::TryInstance();
    // Both branches are wrapped in Json because a conditional needs one common type; the same
    // pattern recurs below wherever a value may be null.
    dump["gameState"] = parameters ? Json(GameParameters::StateName(parameters->State)) : Json(nullptr);
    const platform::Prefs* prefs = platform::Prefs::Current();
    // Unlike most figures this one falls back to 0 instead of null, with no store as well as with
    // no stored level.
    dump["level"] = prefs ? prefs->GetInt("Level", 0) : 0;

    const Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    dump["scene"] = main && !main->lastLoadedScene.empty()
                        ? Json(Orbek::Managers::LevelManager::NameFromPath(main->lastLoadedScene))
                        : Json(nullptr);
    // No executor makes the whole "wave" entry null. With an executor the counts are present and
    // only "number" can be null, when no formation is current.
    if (const WaveExecutor* waves = Waves()) {
        const std::optional<int> number = WaveNumber();
        // nlohmann reads a braced list as an object when each element is a pair that starts with a
        // string. An element of another shape would turn the whole list into an array.
        dump["wave"] = {{"number", number ? Json(*number) : Json(nullptr)},
                        {"started", waves->WavesStarted},
                        {"cleared", waves->WavesCleared},
                        {"kills", waves->waveKills},
                        {"total", waves->TotalEnemiesInWave}};
    } else {
        dump["wave"] = nullptr;
    }
    const std::optional<int> living = LivingEnemies();
    dump["enemies"] = living ? Json(*living) : Json(nullptr);
    const std::optional<float> carried = DamageOnLivingEnemies();
    dump["enemyDamage"] = carried ? Json(*carried) : Json(nullptr);
    const Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr;
    const auto* counter = igm ? igm->ExperienceCounter.Get() : nullptr;
    const std::optional<float> health = PlayerHealth();
    const platform::SceneObject* player = igm ? igm->playerOBJ.Get() : nullptr;
    const auto* stack = player ? player->GetComponent<CollectableControler>() : nullptr;
    auto point = [](const glm::vec3& p) { return Json::array({p.x, p.y, p.z}); };
    dump["player"] = {{"health", health ? Json(*health) : Json(nullptr)},
                      {"level", counter ? Json(counter->GetLevel()) : Json(nullptr)},
                      {"position", player ? point(player->transform().position()) : Json(nullptr)},
                      {"carried", stack ? Json(stack->collectables.size()) : Json(nullptr)}};

    // The train, the rails opened ("RailCount" as the level counts it) and the stations built.
    platform::Engine* engine = platform::Engine::Current();
    // The scenes are searched only when the IGM exists, so train and rails are reported as null
    // without it.
    const TrainMove* train = engine && igm ? engine->scenes().FindObjectOfType<TrainMove>() : nullptr;
    dump["train"] = train ? Json{{"position", point(train->transform().position())},
                                 {"moving", train->canmove},
                                 {"speed", train->speed}}
                          : Json(nullptr);
    const RailController* rails = engine && igm ? engine->scenes().FindObjectOfType<RailController>() : nullptr;
    dump["railCount"] = rails ? Json(rails->counter) : Json(nullptr);
    // Ends up as null without an IGM and as an empty array when there is one but no station is
    // unlocked, so a reader can tell "no level" from "nothing built".
    Json built = Json::array();
    if (engine && igm) {
        for (const CraftController* station : engine->scenes().FindObjectsOfType<CraftController>(true)) {
            if (station->unlocked) built.push_back(station->gameObject().GetName());
        }
    }
    dump["stationsBuilt"] = igm ? std::move(built) : Json(nullptr);

    dump["timeScale"] = platform::Time::TimeScale();
    // What the level-up panel offers right now (its shown buttons, in order), and what is owned.
    Json offer = Json::array();
    if (platform::Engine* engine = platform::Engine::Current()) {
        for (const SkillButtonAssigner* panel : engine->scenes().FindObjectsOfType<SkillButtonAssigner>(false)) {
            for (const auto& handle : panel->Buttons) {
                const SkillUpgradeButton* button = handle.Get();
                // A button counts only while it and its parents are active and it holds a Skill,
                // so a closed panel adds nothing to the offer.
                if (button && button->gameObject().activeInHierarchy() && button->Skill)
                    offer.push_back(button->Skill->name);
            }
        }
    }
    dump["offer"] = std::move(offer);
    Json skills = Json::array();
    // Active skills come first, then passive ones. The "active" flag says which of the two lists
    // an entry came from.
    if (const SkillContainer* container = SkillContainer::TryInstance()) {
        for (const auto& skill : container->activeSkills)
            if (skill) skills.push_back({{"name", skill->name}, {"level", skill->Level}, {"active", true}});
        for (const auto& skill : container->PassiveSkills)
            if (skill) skills.push_back({{"name", skill->name}, {"level", skill->Level}, {"active", false}});
    }
    dump["skills"] = std::move(skills);

    Json currencies = Json::array();
    // These are the amounts held in memory. The stored ones appear under "prefs", and the two can
    // differ for a currency that resets on a level change, as it does not read the store when it
    // is initialized.
    if (const Orbek::Managers::CurrencyManager* manager = main ? main->CurrencyManager() : nullptr) {
        for (const auto& currency : manager->currencies) {
            currencies.push_back({{"id", currency.currencyId}, {"amount", currency.currencyAmount}});
        }
    }
    dump["currencies"] = std::move(currencies);

    // Starts as an object so that an empty or missing store is written as {} and not as null.
    Json stored = Json::object();
    if (prefs) {
        for (const std::string& key : prefs->Keys()) {
            // The getter follows the stored kind, so numbers stay JSON numbers and strings stay
            // strings. A key of kind None is left out.
            switch (prefs->KindOf(key)) {
                case platform::Prefs::Kind::Int:
                    stored[key] = prefs->GetInt(key);
                    break;
                case platform::Prefs::Kind::Float:
                    stored[key] = prefs->GetFloat(key);
                    break;
                case platform::Prefs::Kind::String:
                    stored[key] = prefs->GetString(key);
                    break;
                case platform::Prefs::Kind::None:
                    break;
            }
        }
    }
    dump["prefs"] = std::move(stored);
    // Text that is not UTF-8 (a stored string from outside) is replaced, never a failed dump.
    return dump.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace app
