#pragma once

#include "framework/events/EventArgs.h"

// Sent with NewWaveAlert when the announcement calls the boss.
class WaveWarningArgs : public Orbek::Managers::Events::EventArgs {
public:
    WaveWarningArgs() = default;
    explicit WaveWarningArgs(bool bossWarning) : BossWarning(bossWarning) {}

    bool BossWarning = false;
};
