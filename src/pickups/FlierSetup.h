#pragma once

class FlyCollect;

// The set-up the three fliers share: the collect distance, the player as collector, the flight.
class FlierSetup {
public:
    static void Start(FlyCollect* flyCollect, float v);
};
