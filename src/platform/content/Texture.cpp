/*
 * Registers Texture as a data asset type whose file, width and height come from content.
 */
#include "platform/content/Texture.h"

#include "platform/reflection/TypeBuilder.h"

namespace platform {

STRONDEL_REGISTER(Texture, "Texture", TypeKind::DataAsset)
    .Field("file", &Texture::file)
    .Field("width", &Texture::width)
    .Field("height", &Texture::height);

}  // namespace platform
