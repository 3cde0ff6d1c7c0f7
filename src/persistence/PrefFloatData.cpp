/*
 * Registers the float record's name and default; its in-memory value is not registered.
 */
#include "persistence/PrefFloatData.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(PrefFloatData, "PrefFloatData", platform::TypeKind::Record)
    .Field("PrefName", &PrefFloatData::PrefName)
    .Field("DefaultValue", &PrefFloatData::DefaultValue);
