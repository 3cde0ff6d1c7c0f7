#include "currency/CurrencyManager.h"

namespace Orbek::Managers {

bool CurrencyManager::TryGetAmount(std::int32_t currencyId, std::int32_t& amount) const {
    if (currencyId < 0 || static_cast<std::size_t>(currencyId) >= currencies.size()) return false;
    amount = currencies[static_cast<std::size_t>(currencyId)].currencyAmount;
    return true;
}

}  // namespace Orbek::Managers
