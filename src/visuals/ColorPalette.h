#pragma once

#include <vector>

#include "platform/content/DataAsset.h"
#include "visuals/ColorBP.h"

// A list of block and background colours that a colour controller cycles through.
class ColorPalette : public platform::DataAsset {
public:
    std::vector<ColorBP> colors;

    // Makes every colour opaque (an authoring aid).
    void FixColorAlpha();
};
