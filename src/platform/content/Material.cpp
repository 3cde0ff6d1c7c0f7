/*
 * Maps colour property names onto three fields, and registers those fields and the shader name for
 * content.
 */
#include "platform/content/Material.h"

#include "platform/reflection/TypeBuilder.h"

namespace platform {

bool Material::SetColor(std::string_view property, const glm::vec4& value) {
    if (property == "_BaseColor" || property == "_Color") {
        color = value;
    } else if (property == "_TopColor") {
        topColor = value;
    } else if (property == "_BottomColor") {
        bottomColor = value;
    } else {
        return false;
    }
    return true;
}

glm::vec4 Material::GetColor(std::string_view property) const {
    // A name other than these two, unknown ones included, yields the base colour, whereas SetColor
    // returns false for an unknown name and changes nothing.
    if (property == "_TopColor") return topColor;
    if (property == "_BottomColor") return bottomColor;
    return color;
}

STRONDEL_REGISTER(Material, "Material", TypeKind::DataAsset)
    .Field("color", &Material::color)
    .Field("topColor", &Material::topColor)
    .Field("bottomColor", &Material::bottomColor)
    .Field("shader", &Material::shader);

}  // namespace platform
