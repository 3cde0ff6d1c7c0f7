/*
 * A levelled property that can be paid like other buyables, though paying changes nothing.
 */
#pragma once

#include "skills/IBuyable.h"
#include "skills/IncrementingProperty.h"

class BuyableProperty : public IncrementingProperty, public IBuyable {
public:
    void pay(float) override {}
};
