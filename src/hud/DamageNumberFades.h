#pragma once

#include <cstddef>

#include "platform/objects/Handle.h"

namespace Orbek::Strondel {

class UIDamageviewer;

// The damage numbers that are waiting to fade or fading, stepped once per frame by one fader
// behaviour (made on demand in the scene of the display that needs it, again if that scene goes).
// A display is in the list at most once; it leaves it when its fade ends, when its object goes
// inactive or when it is destroyed. Adding and stepping do not allocate once the list has grown to
// the largest number of displays fading together.
class DamageNumberFades {
public:
    static void Add(UIDamageviewer& viewer);
    static std::size_t Count();
    // One frame for every listed display (the fader calls it).
    static void Step();
};

}  // namespace Orbek::Strondel
