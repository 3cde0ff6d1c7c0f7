#include "app/StateDump.h"

#include <nlohmann/json.hpp>

#include "currency/CurrencyManager.h"
#include "framework/MainManager.h"
#include "levelflow/LevelManager.h"
#include "platform/loop/Time.h"
#include "platform/store/Prefs.h"
#include "play/GameParameters.h"
#include "play/InGameManager.h"

namespace app {

std::string StateDump::Json(const std::string& label) {
    using Json = nlohmann::ordered_json;
    Json dump;
    dump["dump"] = label;
    dump["time"] = platform::Time::GameTimePrecise();
    const GameParameters* parameters = GameParameters::TryInstance();
    dump["gameState"] = parameters ? Json(GameParameters::StateName(parameters->State)) : Json(nullptr);
    const platform::Prefs* prefs = platform::Prefs::Current();
    dump["level"] = prefs ? prefs->GetInt("Level", 0) : 0;

    const Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    dump["scene"] = main && !main->lastLoadedScene.empty()
                        ? Json(Orbek::Managers::LevelManager::NameFromPath(main->lastLoadedScene))
                        : Json(nullptr);
    // Waves, enemies and the player's health come with the combat of a later build.
    dump["wave"] = nullptr;
    dump["enemies"] = nullptr;
    const Orbek::Strondel::InGameManager* igm = main ? main->IGM.Get() : nullptr;
    const auto* counter = igm ? igm->ExperienceCounter.Get() : nullptr;
    dump["player"] = {{"health", nullptr}, {"level", counter ? Json(counter->GetLevel()) : Json(nullptr)}};

    Json currencies = Json::array();
    if (const Orbek::Managers::CurrencyManager* manager = main ? main->CurrencyManager() : nullptr) {
        for (const auto& currency : manager->currencies) {
            currencies.push_back({{"id", currency.currencyId}, {"amount", currency.currencyAmount}});
        }
    }
    dump["currencies"] = std::move(currencies);

    Json stored = Json::object();
    if (prefs) {
        for (const std::string& key : prefs->Keys()) {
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
