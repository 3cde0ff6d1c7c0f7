#pragma once

#include "platform/content/DataAsset.h"

namespace platform {

// The renderer's settings, a data asset the content authors once: the render scale (the 3D view
// is drawn at this fraction of the window's resolution and stretched; the UI is always drawn at
// full resolution). Effects change it at run time through the asset they reference; it lasts for
// the run.
class RenderPipelineSettings final : public DataAsset {
public:
    // Use SetRenderScale, which keeps it within [kMinRenderScale, kMaxRenderScale].
    float renderScale = 1.0f;

    static constexpr float kMinRenderScale = 0.1f;
    static constexpr float kMaxRenderScale = 2.0f;

    // Clamped; a value that is not finite is ignored.
    void SetRenderScale(float scale);
    // renderScale clamped, as the renderer uses it.
    float EffectiveRenderScale() const;

    // The settings the renderer uses: the first loaded asset of this type; null when the content
    // has none (the renderer then draws at scale 1).
    static RenderPipelineSettings* Current();
};

}  // namespace platform
