#pragma once

#include <cstdint>
#include <string>

namespace Orbek::Managers::Currencies {

// One currency of the currency manager; its index in the manager's list is its id everywhere.
class Currency {
public:
    std::int32_t CurrencyId() const { return currencyId; }

    // Text appended to the amount in the counter.
    std::string currencySign;
    std::int32_t currencyAmount = 0;
    // The amount is not loaded from storage and goes back to 0 each time a level has loaded.
    bool resetOnLevelChange = false;
    std::int32_t currencyId = 0;
};

}  // namespace Orbek::Managers::Currencies
