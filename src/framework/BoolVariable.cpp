/*
 * Registers BoolVariable as a data asset that extends ScriptableVariable with `value`.
 */
#include "framework/BoolVariable.h"

#include "platform/TypeBuilder.h"

STRONDEL_REGISTER(BoolVariable, "BoolVariable", platform::TypeKind::DataAsset)
    .Base<ScriptableVariable>()
    .Field("value", &BoolVariable::value);
