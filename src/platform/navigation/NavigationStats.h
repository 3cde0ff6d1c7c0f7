#pragma once

#include <cstdint>

namespace platform {

// What the navigation update did in the last frame, for benchmarks and the developer overlay.
struct NavigationStats {
    // The thread's CPU time in the last update (every mesh, every agent).
    double updateMilliseconds = 0.0;
    int meshes = 0;
    int agents = 0;                 // enabled agents
    int detourAgents = 0;           // moving on DetourCrowd
    int hordeAgents = 0;            // moving on a flow field
    int fieldCellsLastFrame = 0;    // cells of flow-field rebuild done in the last update
    std::uint64_t fieldBuilds = 0;  // flow fields completed since the run started
    std::uint64_t meshBuilds = 0;   // navigation meshes built since the run started
    double lastMeshBuildMilliseconds = 0.0;
};

}  // namespace platform
