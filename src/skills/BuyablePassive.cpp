/*
 * Checks the price of a passive skill's next level and records the purchase. The two steps are
 * independent: pay checks no price, so callers must ask canAfford first.
 */
#include "skills/BuyablePassive.h"

#include "platform/base/Log.h"
#include "platform/reflection/TypeBuilder.h"

bool BuyablePassive::canAfford(float money) {
    Property* cost = Cost.Get();
    if (!cost) {
        platform::Log::Error("BuyablePassive " + name + " (" + GetName() + ") has no Cost; it cannot be bought");
        return false;
    }
    // A price of 100 is refused with exactly 100 in hand and accepted with 101.
    return cost->GetValue(Level, maxLevel) < money;
}

void BuyablePassive::pay(float) { AddLevelAndSave(); }

STRONDEL_REGISTER(BuyablePassive, "BuyablePassive", platform::TypeKind::DataAsset)
    .Base<PassiveSkill>()
    .Field("Cost", &BuyablePassive::Cost);
