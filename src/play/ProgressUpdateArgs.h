#pragma once

#include <string>

#include "framework/events/EventArgs.h"

// One progress bar's fill (0 .. 1) and caption, carried by OnXPBarUpdate and OnChapterBarUpdate.
// Senders keep one record and reuse it for every update.
class ProgressUpdateArgs : public Orbek::Managers::Events::EventArgs {
public:
    float percent = 0.0f;
    std::string Text;
};
