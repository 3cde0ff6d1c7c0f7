/*
 * Registers the renderer list by name as a record type.
 */
#include "visuals/MaterialSharers.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(MaterialSharers, "MaterialSharers", platform::TypeKind::Record)
    .Field("Sharers", &MaterialSharers::Sharers);
