/*
 * Registers the name and refresh method that the bool and float variables take over as their base.
 */
#include "framework/variables/ScriptableVariable.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(ScriptableVariable, "ScriptableVariable", platform::TypeKind::DataAsset)
    .Field("name", &ScriptableVariable::name)
    .Method("GetFromRemote", &ScriptableVariable::GetFromRemote);
