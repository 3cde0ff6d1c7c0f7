#pragma once

#include <cstdint>
#include <vector>

#include "currency/Currency.h"
#include "platform/content/DataAsset.h"

namespace Orbek::Managers {

namespace Events {
class EventArgs;
}

// Owns the currencies and their amounts. Nothing changes an amount directly: CurrencyEarned and
// CurrencySpent carry a CurrencyArgs, and the manager is their first listener (it registers before
// any menu or level object), so every later listener reads the amount already changed. Each change
// is stored at once under the currency's key.
class CurrencyManager : public platform::DataAsset {
public:
    // Registers EarnMoney and SpendMoney for the whole run, then binds each currency to its index
    // (loading or resetting its amount).
    void Initialize();
    // Listeners of CurrencyEarned and CurrencySpent. A record that is not a CurrencyArgs, or whose
    // currencyId is not an index of the list, is logged and ignored. Spending has no lower bound:
    // the raiser checks beforehand.
    void EarnMoney(Events::EventArgs* eventArgs);
    void SpendMoney(Events::EventArgs* eventArgs);

    // The current amount of currency `currencyId`; false when no currency has that index.
    bool TryGetAmount(std::int32_t currencyId, std::int32_t& amount) const;
    // The currency at `currencyId`, or null.
    Currencies::Currency* Find(std::int32_t currencyId);

    std::vector<Currencies::Currency> currencies;
};

}  // namespace Orbek::Managers
