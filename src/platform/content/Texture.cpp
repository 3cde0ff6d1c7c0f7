#include "platform/content/Texture.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(platform::Texture, "Texture", platform::TypeKind::DataAsset)
    .Field("file", &platform::Texture::file)
    .Field("width", &platform::Texture::width)
    .Field("height", &platform::Texture::height);
