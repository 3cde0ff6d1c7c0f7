#pragma once

#include <memory>

#include "pickups/Flier.h"
#include "pickups/FlyCollect.h"
#include "platform/objects/Handle.h"
#include "player/HealthArg.h"

// A health reward: the current chapter's HealthPercent share of the player's maximum health.
class HealthFlier : public Flier {
public:
    std::unique_ptr<HealthArg> args;
    platform::Handle<FlyCollect> flyCollect;

    // The current chapter's HealthPercent; 0 without a chapter.
    float Healt() const;
    void Setup(float v) override;
    // Bound to the pickup's collect list.
    void GainHealt();
};
