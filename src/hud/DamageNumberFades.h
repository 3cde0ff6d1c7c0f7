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
// When a wait is over the display starts its label's fade (a start time and a speed that the
// label's colour is worked out from) and goes into a heap by the time its fade will end, so a
// fading number costs nothing per frame either: each display is visited once when its fade
// begins and once when it ends. A restarted fade queues again, and its earlier entries are
// dropped when they come up (a display counts its restarts). Nothing allocates once the queue and
// the heap have grown to the largest burst of hits.
class DamageNumberFades {
public:
    // Queues the display's fade to start at game time `at`; `restart` is the display's count.
    static void Wait(UIDamageviewer& viewer, double at, std::uint32_t restart);
    // Displays with a fade waiting or running.
    static std::size_t Count();
    // Begins the fades whose wait is over and ends those down to the floor (the fader calls it).
    static void Step();
};

}  // namespace Orbek::Strondel
