/*
 * Registers MaterialBin as a data asset with its material list.
 */
#include "play/MaterialBin.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(MaterialBin, "MaterialBin", platform::TypeKind::DataAsset)
    .Field("materials", &MaterialBin::materials);
