/*
 * Registers the int record's name and default; its in-memory value is not registered.
 */
#include "persistence/PrefIntData.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(PrefIntData, "PrefIntData", platform::TypeKind::Record)
    .Field("PrefName", &PrefIntData::PrefName)
    .Field("DefaultValue", &PrefIntData::DefaultValue);
