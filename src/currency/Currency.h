#pragma once

#include <cstdint>
#include <string>

#include "platform/content/Sprite.h"
#include "platform/objects/Handle.h"

namespace platform {
class Object;
}
namespace Orbek::Managers::Events {
class EventArgs;
}

namespace Orbek::Managers::Currencies {

// One currency of the currency manager; its index in the manager's list is its id everywhere, and
// its amount is stored under "Currency" + that index after every change. Amounts saturate at the
// 32-bit range instead of wrapping, so a stored balance is never corrupted by an overflow; a
// negative balance (a spend nobody checked) is stored as it is.
class Currency {
public:
    // Binds the currency to its index. A currency that resets on a level change keeps its authored
    // amount until the first LevelLoaded and never reads the store; any other reads its stored
    // amount (0 when none is stored). `owner` is the asset holding this record: the reset listener
    // lives as long as it does.
    void Initialize(std::int32_t cId, const platform::Object* owner = nullptr);
    void Earn(std::int32_t earningsAmount);
    void Spend(std::int32_t spentAmount);
    // Stores the amount under the currency's key.
    void SetPlayerPref();
    // LevelLoaded listener of resetting currencies: the amount becomes 0, stored.
    void Reset(Events::EventArgs* args);
    std::int32_t CurrencyId() const { return currencyId; }

    // The store key of currency `cId`: "Currency" + the index in decimal.
    static std::string KeyOf(std::int32_t cId);

    platform::Handle<platform::Sprite> currencyImage;
    // Text appended to the amount in the counter.
    std::string currencySign;
    std::int32_t currencyAmount = 0;
    bool resetOnLevelChange = false;
    std::int32_t currencyId = 0;
};

}  // namespace Orbek::Managers::Currencies
