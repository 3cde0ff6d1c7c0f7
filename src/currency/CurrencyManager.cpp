/*
 * Applies the earnings and spendings announced on the event bus to the list of currencies.
 * Initialize subscribes the two listeners and then binds each currency; from then on an event
 * reaches EarnMoney or SpendMoney, which look up the currency through Target and hand it the
 * amount. A currency's id is its position in the list, so reordering the list changes what an id
 * refers to.
 */
#include "currency/CurrencyManager.h"

#include <string>

#include "framework/boot/MainManager.h"
#include "framework/events/CurrencyArgs.h"
#include "framework/events/EventArgsAs.h"
#include "framework/events/EventManager.h"
#include "platform/base/Log.h"
#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers {
namespace {

// Resolves an event record to the currency it names. A non-null result also proves that the record
// is a CurrencyArgs, which is why the callers can use static_cast without a test of their own.
Currencies::Currency* Target(CurrencyManager& manager, Events::EventArgs* eventArgs, const char* listener) {
    auto* args = Events::EventArgsAs<Events::CurrencyArgs>(eventArgs, listener);
    if (!args) return nullptr;
    Currencies::Currency* currency = manager.Find(args->currencyId);
    if (!currency) {
        platform::Log::Error(std::string(listener) + ": no currency " + std::to_string(args->currencyId) + " (" +
                             std::to_string(manager.currencies.size()) + " authored); ignored");
    }
    return currency;
}

}  // namespace

void CurrencyManager::Initialize() {
    MainManager* main = MainManager::Instance();
    if (Events::EventManager* bus = main ? main->EventManager() : nullptr) {
        bus->Register(EventTypes::CurrencyEarned, Events::Listener::Of<&CurrencyManager::EarnMoney>(this));
        bus->Register(EventTypes::CurrencySpent, Events::Listener::Of<&CurrencyManager::SpendMoney>(this));
    } else {
        // The currencies are still bound below, so their amounts can be read even without a bus.
        platform::Log::Error("CurrencyManager.Initialize: no event bus; earnings and spendings will not be counted");
    }
    for (std::size_t i = 0; i < currencies.size(); ++i) {
        currencies[i].Initialize(static_cast<std::int32_t>(i), this);
    }
}

void CurrencyManager::EarnMoney(Events::EventArgs* eventArgs) {
    if (Currencies::Currency* currency = Target(*this, eventArgs, "CurrencyManager.EarnMoney")) {
        currency->Earn(static_cast<Events::CurrencyArgs*>(eventArgs)->changeAmount);
    }
}

void CurrencyManager::SpendMoney(Events::EventArgs* eventArgs) {
    if (Currencies::Currency* currency = Target(*this, eventArgs, "CurrencyManager.SpendMoney")) {
        currency->Spend(static_cast<Events::CurrencyArgs*>(eventArgs)->changeAmount);
    }
}

Currencies::Currency* CurrencyManager::Find(std::int32_t currencyId) {
    // With 3 currencies, ids 0 to 2 pass and 3 gives null. The pointer returned points into the
    // vector, so it must not be kept across a change to the list.
    if (currencyId < 0 || static_cast<std::size_t>(currencyId) >= currencies.size()) return nullptr;
    return &currencies[static_cast<std::size_t>(currencyId)];
}

bool CurrencyManager::TryGetAmount(std::int32_t currencyId, std::int32_t& amount) const {
    // On failure `amount` is left as the caller set it.
    if (currencyId < 0 || static_cast<std::size_t>(currencyId) >= currencies.size()) return false;
    amount = currencies[static_cast<std::size_t>(currencyId)].currencyAmount;
    return true;
}

STRONDEL_REGISTER(CurrencyManager, "CurrencyManager", platform::TypeKind::DataAsset)
    .Field("currencies", &CurrencyManager::currencies)
    .Method("Initialize", &CurrencyManager::Initialize);

}  // namespace Orbek::Managers
