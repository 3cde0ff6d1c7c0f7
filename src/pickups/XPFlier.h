#pragma once

#include <memory>

#include "pickups/Flier.h"
#include "pickups/FlyCollect.h"
#include "platform/objects/Handle.h"
#include "play/XPGainArgs.h"
#include "skills/IncrementingProperty.h"
#include "skills/Property.h"

// An experience reward: XPPerLevel's value at CurrentXPLevel's level, on arrival.
class XPFlier : public Flier {
public:
    std::unique_ptr<XPGainArgs> XPargs;
    platform::Handle<FlyCollect> flyCollect;
    platform::Handle<Property> XPPerLevel;
    platform::Handle<IncrementingProperty> CurrentXPLevel;

    void Setup(float v) override;
    // Bound to the pickup's collect list.
    void gainXP();
};
