#pragma once

#include <cstdint>

namespace Qo::Data::Incremental {

// One level of an upgradable property: its price and its factor on the base value.
struct UpgradeTag {
    // The currency id of the price; the property itself does not read it.
    std::int32_t Currency = 0;
    float cost = 0.0f;
    float multiplier = 1.0f;
};

}  // namespace Qo::Data::Incremental
