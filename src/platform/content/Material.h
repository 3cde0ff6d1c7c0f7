#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/content/DataAsset.h"

namespace platform {

// How a renderer draws a surface: a base colour and named colour properties. Authored as a data
// asset (content/assets/materials/<name>.json); each renderer may hold its own instances.
class Material final : public DataAsset {
public:
    glm::vec4 color{1.0f};
    glm::vec4 topColor{1.0f};
    glm::vec4 bottomColor{1.0f};
    std::string shader = "lit";

    // Named colour properties: "_BaseColor", "_TopColor", "_BottomColor".
    bool SetColor(std::string_view property, const glm::vec4& value);
    glm::vec4 GetColor(std::string_view property) const;
};

}  // namespace platform
