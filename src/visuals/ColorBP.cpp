/*
 * Registers the palette entry as a plain record with its three colours as fields.
 */
#include "visuals/ColorBP.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(ColorBP, "ColorBP", platform::TypeKind::Record)
    .Field("blockColor", &ColorBP::blockColor)
    .Field("TopColor", &ColorBP::TopColor)
    .Field("BottomColor", &ColorBP::BottomColor);
