#include "currency/CurrencyManager.h"

#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers {

bool CurrencyManager::TryGetAmount(std::int32_t currencyId, std::int32_t& amount) const {
    if (currencyId < 0 || static_cast<std::size_t>(currencyId) >= currencies.size()) return false;
    amount = currencies[static_cast<std::size_t>(currencyId)].currencyAmount;
    return true;
}

STRONDEL_REGISTER(Currencies::Currency, "Currency", platform::TypeKind::Record)
    .Field("currencySign", &Currencies::Currency::currencySign)
    .Field("currencyAmount", &Currencies::Currency::currencyAmount)
    .Field("resetOnLevelChange", &Currencies::Currency::resetOnLevelChange)
    .Field("currencyId", &Currencies::Currency::currencyId);

STRONDEL_REGISTER(CurrencyManager, "CurrencyManager", platform::TypeKind::DataAsset)
    .Field("currencies", &CurrencyManager::currencies);

}  // namespace Orbek::Managers
