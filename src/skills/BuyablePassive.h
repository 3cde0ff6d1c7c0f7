#pragma once

#include "platform/objects/Handle.h"
#include "skills/IBuyable.h"
#include "skills/PassiveSkill.h"

// A passive skill bought level by level; Cost gives the price of the next level.
class BuyablePassive : public PassiveSkill, public IBuyable {
public:
    platform::Handle<Property> Cost;

    // True when the price at this skill's level is strictly below `money`; false (with a log line)
    // without a price.
    bool canAfford(float money);
    // One level up, stored; the amount is not used.
    void pay(float amount) override;
};
