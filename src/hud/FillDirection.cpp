/*
 * Makes both fill directions known to reflection by name, with their enum values.
 */
#include "hud/FillDirection.h"

#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Strondel {

STRONDEL_REGISTER_ENUM(FillDirection, "FillDirection")
    .Value("Horizontal", FillDirection::Horizontal)
    .Value("Vertical", FillDirection::Vertical);

}  // namespace Orbek::Strondel
