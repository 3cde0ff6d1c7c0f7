#pragma once

#include <string>

#include "platform/content/DataAsset.h"

namespace platform {

// A picture file the renderer samples (content/textures/...); authored as a data asset naming it.
class Texture final : public DataAsset {
public:
    std::string file;
    int width = 0;
    int height = 0;
};

}  // namespace platform
