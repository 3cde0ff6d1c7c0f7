/*
 * Registers the float asset with its base's entries plus its value.
 */
#include "framework/variables/FloatVariable.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(FloatVariable, "FloatVariable", platform::TypeKind::DataAsset)
    .Base<ScriptableVariable>()
    .Field("value", &FloatVariable::value);
