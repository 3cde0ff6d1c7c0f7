/*
 * Makes the scene reference known to reflection, with its path as the registered field.
 */
#include "levelflow/SceneReference.h"

#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Utility {

STRONDEL_REGISTER(SceneReference, "SceneReference", platform::TypeKind::Record)
    .Field("scenePath", &SceneReference::scenePath);

}  // namespace Orbek::Utility
