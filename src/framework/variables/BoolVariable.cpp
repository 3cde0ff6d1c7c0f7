/*
 * Registers the bool asset with its base's entries plus its value.
 */
#include "framework/variables/BoolVariable.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(BoolVariable, "BoolVariable", platform::TypeKind::DataAsset)
    .Base<ScriptableVariable>()
    .Field("value", &BoolVariable::value);
