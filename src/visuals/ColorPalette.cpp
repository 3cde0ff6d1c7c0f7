#include "visuals/ColorPalette.h"

#include "platform/reflection/TypeBuilder.h"

void ColorPalette::FixColorAlpha() {
    // Colours here are 0 to 1, so "opaque" is 1 (what an alpha of 255 means on a byte scale).
    for (ColorBP& c : colors) {
        c.blockColor.w = 1.0f;
        c.TopColor.w = 1.0f;
        c.BottomColor.w = 1.0f;
    }
}

STRONDEL_REGISTER(ColorPalette, "ColorPalette", platform::TypeKind::DataAsset)
    .Field("colors", &ColorPalette::colors)
    .Method("FixColorAlpha", &ColorPalette::FixColorAlpha);
