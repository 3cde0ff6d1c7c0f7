#include "currency/CurrencyManager.h"

namespace Orbek::Managers {

bool CurrencyManager::TryGetAmount(std::int32_t currencyId, std::int32_t& amount) const {
    if (currencyId < 0 || static_cast<std::size_t>(currencyId) >= currencies.size()) return false;
    amount = currencies[static_cast<std::size_t>(currencyId)].currencyAmount;
    return true;
}

}  // namespace Orbek::Managers

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(Orbek::Managers::Currencies::Currency, "Currency", platform::TypeKind::Record)
    .Field("currencySign", &Orbek::Managers::Currencies::Currency::currencySign)
    .Field("currencyAmount", &Orbek::Managers::Currencies::Currency::currencyAmount)
    .Field("resetOnLevelChange", &Orbek::Managers::Currencies::Currency::resetOnLevelChange)
    .Field("currencyId", &Orbek::Managers::Currencies::Currency::currencyId);

STRONDEL_REGISTER(Orbek::Managers::CurrencyManager, "CurrencyManager", platform::TypeKind::DataAsset)
    .Field("currencies", &Orbek::Managers::CurrencyManager::currencies);
