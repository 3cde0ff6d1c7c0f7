/*
 * Keeps one currency's balance and mirrors it to the preferences. Initialize has to run first,
 * because it sets the id that forms the store key; after that Earn, Spend and Reset each change
 * the amount and write it through SetPlayerPref.
 */
#include "currency/Currency.h"

#include "currency/CurrencyManager.h"
#include "framework/boot/MainManager.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventTypes.h"
#include "platform/base/Log.h"
#include "platform/base/Math.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/store/Prefs.h"

namespace Orbek::Managers::Currencies {

std::string Currency::KeyOf(std::int32_t cId) { return "Currency" + std::to_string(cId); }

void Currency::Initialize(std::int32_t cId, const platform::Object* owner) {
    if (resetOnLevelChange) {
        MainManager* main = MainManager::Instance();
        Events::EventManager* bus = main ? main->EventManager() : nullptr;
        if (bus) {
            bus->Register(EventTypes::LevelLoaded, Events::Listener::Of<&Currency::Reset>(this, owner));
        } else {
            platform::Log::Error("Currency.Initialize: no event bus; currency " + std::to_string(cId) +
                                 " will not reset when a level loads");
        }
        // Set even when there is no bus, so that later changes are stored under this currency's
        // own key.
        currencyId = cId;
        return;
    }
    currencyId = cId;
    const platform::Prefs* prefs = platform::Prefs::Current();
    currencyAmount = prefs ? prefs->GetInt(KeyOf(cId), 0) : 0;
}

void Currency::Earn(std::int32_t earningsAmount) {
    // Adding 20 to 2147483640 stops at 2147483647.
    currencyAmount = platform::Math::SaturatingAdd(currencyAmount, earningsAmount);
    SetPlayerPref();
}

void Currency::Spend(std::int32_t spentAmount) {
    // Widened before the sign is flipped, because negating the smallest 32-bit value does not fit
    // in 32 bits.
    currencyAmount = platform::Math::SaturatingAdd(currencyAmount, -static_cast<long long>(spentAmount));
    SetPlayerPref();
}

void Currency::SetPlayerPref() {
    // With no store the new amount lives in memory only.
    if (platform::Prefs* prefs = platform::Prefs::Current()) prefs->SetInt(KeyOf(currencyId), currencyAmount);
}

void Currency::Reset(Events::EventArgs*) {
    currencyAmount = 0;
    SetPlayerPref();
}

STRONDEL_REGISTER(Currency, "Currency", platform::TypeKind::Record)
    .Field("currencyImage", &Currency::currencyImage)
    .Field("currencySign", &Currency::currencySign)
    .Field("currencyAmount", &Currency::currencyAmount)
    .Field("resetOnLevelChange", &Currency::resetOnLevelChange)
    .Field("currencyId", &Currency::currencyId);

}  // namespace Orbek::Managers::Currencies
