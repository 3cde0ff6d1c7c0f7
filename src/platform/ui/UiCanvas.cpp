/*
 * Works out how many pixels one canvas unit covers, from either a fixed factor or the screen's
 * size against a reference resolution. UiLayout asks for this factor when it builds a canvas's
 * frame. Enabling and disabling add the canvas to UiSystem and remove it again.
 */
#include "platform/ui/UiCanvas.h"

#include <cmath>

#include "platform/reflection/TypeBuilder.h"
#include "platform/ui/internal/UiLayout.h"
#include "platform/ui/internal/UiSystem.h"

namespace platform {
namespace {

bool Usable(float v) { return std::isfinite(v) && v > 0.0f; }

}  // namespace

float UiCanvas::ScaleFactorFor(glm::vec2 screen) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return Usable(scaleFactor) ? scaleFactor : 1.0f;
    if (!Usable(referenceResolution.x) || !Usable(referenceResolution.y) || !Usable(screen.x) || !Usable(screen.y)) {
        return 1.0f;
    }
    // A non-finite match falls back to 0, which follows the width alone.
    const float match = std::isfinite(matchWidthOrHeight) ? std::fmin(std::fmax(matchWidthOrHeight, 0.0f), 1.0f) : 0.0f;
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // Blending logarithms makes doubling and halving cancel out. Screen 2160x1920 against
    // 1080x1920 at match 0.5 gives logs 1 and 0, so 2^0.5, about 1.41.
    const float s = std::exp2(logWidth + (logHeight - logWidth) * match);
    return Usable(s) ? s : 1.0f;
}

float UiCanvas::currentScaleFactor() const { return ScaleFactorFor(UiLayout::ScreenSize()); }

void UiCanvas::OnEnable() { UiSystem::Get().AddCanvas(*this); }

void UiCanvas::OnDisable() { UiSystem::Get().RemoveCanvas(*this); }

STRONDEL_REGISTER_ENUM(UiCanvas::ScaleMode, "UiCanvasScaleMode")
    .Value("ConstantPixelSize", UiCanvas::ScaleMode::ConstantPixelSize)
    .Value("ScaleWithScreenSize", UiCanvas::ScaleMode::ScaleWithScreenSize);

STRONDEL_REGISTER(UiCanvas, "UiCanvas", TypeKind::Component)
    .Field("scaleMode", &UiCanvas::scaleMode)
    .Field("scaleFactor", &UiCanvas::scaleFactor)
    .Field("referenceResolution", &UiCanvas::referenceResolution)
    .Field("matchWidthOrHeight", &UiCanvas::matchWidthOrHeight)
    .Field("sortOrder", &UiCanvas::sortOrder);

}  // namespace platform
