#pragma once

#include <cstdint>
#include <optional>

#include "framework/events/CurrencyArgs.h"
#include "pickups/Flier.h"
#include "pickups/FlyCollect.h"
#include "platform/objects/Handle.h"

// A coin reward: Mone coins of currency 0, shown incrementally, on arrival.
class MoneFlier : public Flier {
public:
    std::int32_t Mone = 1;
    std::optional<Orbek::Managers::Events::CurrencyArgs> args;
    platform::Handle<FlyCollect> flyCollect;

    void Setup(float v) override;
    // Bound to the pickup's collect list.
    void GainMone();
};
