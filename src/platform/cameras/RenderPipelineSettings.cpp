/*
 * Keeps the render scale finite and within its limits both when it is set and when it is read, and
 * finds the settings in use among the loaded data assets.
 */
#include "platform/cameras/RenderPipelineSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/reflection/TypeBuilder.h"

namespace platform {

void RenderPipelineSettings::SetRenderScale(float scale) {
    if (std::isfinite(scale)) renderScale = std::clamp(scale, kMinRenderScale, kMaxRenderScale);
}

// Checks again because the public field can be written without SetRenderScale: 5 comes back as 2,
// NaN as 1.
float RenderPipelineSettings::EffectiveRenderScale() const {
    return std::isfinite(renderScale) ? std::clamp(renderScale, kMinRenderScale, kMaxRenderScale) : 1.0f;
}

RenderPipelineSettings* RenderPipelineSettings::Current() {
    for (DataAsset* asset : DataAsset::AllLoaded()) {
        if (auto* settings = dynamic_cast<RenderPipelineSettings*>(asset)) return settings;
    }
    return nullptr;
}

STRONDEL_REGISTER(RenderPipelineSettings, "RenderPipelineSettings", TypeKind::DataAsset)
    .Field("renderScale", &RenderPipelineSettings::renderScale)
    .Method("SetRenderScale", &RenderPipelineSettings::SetRenderScale);

}  // namespace platform
