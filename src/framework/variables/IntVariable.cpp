#include "framework/variables/IntVariable.h"

#include "platform/reflection/TypeBuilder.h"

// Its own `name` hides the base's, so the fields are listed here rather than inherited.
STRONDEL_REGISTER(IntVariable, "IntVariable", platform::TypeKind::DataAsset)
    .Field("name", &IntVariable::name)
    .Field("value", &IntVariable::value)
    .Method("GetFromRemote", &IntVariable::GetFromRemote);
