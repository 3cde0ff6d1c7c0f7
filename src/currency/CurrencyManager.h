#pragma once

#include <cstdint>
#include <vector>

#include "currency/Currency.h"
#include "platform/content/DataAsset.h"

namespace Orbek::Managers {

// Owns the currencies and their amounts.
class CurrencyManager : public platform::DataAsset {
public:
    // The current amount of currency `currencyId`; false when no currency has that index.
    bool TryGetAmount(std::int32_t currencyId, std::int32_t& amount) const;

    std::vector<Currencies::Currency> currencies;

    // Called once at start-up by the main manager; the balances' loading and level listeners
    // arrive with the currency model.
    void Initialize() {}
};

}  // namespace Orbek::Managers
