#pragma once

#include <vector>

#include "platform/rendering/Billboard.h"

namespace platform {

// The particles to draw this frame, as billboards: for every particle system in a cycle, its alive
// particles (at most kMaxPerSystem), newest first. A particle starts at a fixed point of its
// system's shape sphere (the same point every frame, so it does not flicker), rises one unit
// over its lifetime and shrinks as it ages. The list keeps its storage between frames.
class ParticleList {
public:
    static constexpr int kMaxPerSystem = 256;

    void Build();

    const std::vector<Billboard>& items() const { return items_; }

private:
    std::vector<Billboard> items_;
};

}  // namespace platform
