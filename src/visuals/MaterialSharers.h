#pragma once

#include <vector>

#include "platform/objects/Handle.h"
#include "platform/rendering/MeshRenderer.h"

// The renderers that share one material slot of a material swap.
struct MaterialSharers {
    std::vector<platform::Handle<platform::MeshRenderer>> Sharers;
};
