#pragma once

#include <cstdint>

#include "framework/events/EventArgs.h"

namespace Orbek::Managers::Events {

class CurrencyArgs : public EventArgs {
public:
    CurrencyArgs(std::int32_t currencyId_, std::int32_t changeAmount_, bool addIncrementally_)
        : currencyId(currencyId_), changeAmount(changeAmount_), addIncrementally(addIncrementally_) {}

    // Index into the currency manager's list.
    std::int32_t currencyId;
    std::int32_t changeAmount;
    // The counter counts up step by step instead of jumping.
    bool addIncrementally;
};

}  // namespace Orbek::Managers::Events
