/*
 * Registers the string record's name and default; its in-memory value is not registered.
 */
#include "persistence/PrefStringData.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(PrefStringData, "PrefStringData", platform::TypeKind::Record)
    .Field("PrefName", &PrefStringData::PrefName)
    .Field("DefaultValue", &PrefStringData::DefaultValue);
