#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/objects/Handle.h"

namespace Orbek::Strondel {

class UIDamageviewer;

// The damage numbers that are waiting to fade or fading, stepped once per frame by one fader
// behaviour (made on demand in the scene of the display that needs it, again if that scene goes).
//
// Every fade waits the same second, so the waiting ones form a queue in the order they will
// start: a frame looks only at the queue's front, and a number still in its wait costs nothing.
// A restarted fade queues again, and its earlier entry is dropped when it comes up (a display
// counts its restarts). Those whose wait is over sit in the fading list, each at most once, until
// their fade ends, their object goes inactive or they are destroyed. Nothing allocates once the
// queue and the list have grown to the largest burst of hits.
class DamageNumberFades {
public:
    // Queues the display's fade to start at game time `at`; `restart` is the display's count.
    static void Wait(UIDamageviewer& viewer, double at, std::uint32_t restart);
    // Displays with a fade waiting or running.
    static std::size_t Count();
    // One frame for every listed display (the fader calls it).
    static void Step();
};

}  // namespace Orbek::Strondel
