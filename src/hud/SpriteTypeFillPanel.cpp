/*
 * Turns a fill value into a width or height and applies it to the image's rectangle.
 * CalculateValues works out the span between the limits, SizeFor maps a value onto it, and SetFill
 * writes the result. CalculateValues has to run first and again after the limits change, because
 * SizeFor uses the stored multiplier.
 */
#include "hud/SpriteTypeFillPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/ui/UiRect.h"

namespace Orbek::Strondel {

void SpriteTypeFillPanel::CalculateValues() {
    if (useNativeSize) {
        platform::UiImage* image = fillImage.Get();
        const platform::Sprite* sprite = image ? image->sprite.Get() : nullptr;
        // Without an image or sprite the authored maxWidth stays.
        if (sprite) {
            const glm::ivec2 size = sprite->PixelSize();
            maxWidth = static_cast<float>(fillDirection == FillDirection::Horizontal ? size.x : size.y);
        }
    }
    // May be negative: minWidth 100 and maxWidth 20 give -80, so half full is 60.
    multiplier = maxWidth - minWidth;
}

float SpriteTypeFillPanel::SizeFor(float fillAmount) {
    const float low = std::min(minWidth, maxWidth);
    const float high = std::max(minWidth, maxWidth);
    // Checked before the clamp, which would let NaN through, and before the division by maxValue.
    if (!UsableMax() || std::isnan(fillAmount)) return minWidth;
    const float value = std::clamp(fillAmount, 0.0f, maxValue);
    // With minWidth 20, maxWidth 220 and maxValue 50, a fill of 12.5 gives 20 + 200 * 12.5 / 50 =
    // 70.
    return std::clamp(minWidth + multiplier * value / maxValue, low, high);
}

void SpriteTypeFillPanel::SetFill(float fillAmount) {
    platform::UiImage* image = fillImage.Get();
    if (!image) return;
    platform::UiRect* rect = image->gameObject().GetComponent<platform::UiRect>();
    if (!rect) return;
    const float size = SizeFor(fillAmount);
    if (fillDirection == FillDirection::Horizontal) {
        rect->SetWidth(size);
    } else {
        rect->SetHeight(size);
    }
}

void SpriteTypeFillPanel::SetFill() {
    // Recomputed first, so edited limits count in the trial.
    CalculateValues();
    SetFill(testFillAmount);
}

STRONDEL_REGISTER(SpriteTypeFillPanel, "SpriteTypeFillPanel", platform::TypeKind::Component)
    .Base<FillPanel>()
    .Field("fillDirection", &SpriteTypeFillPanel::fillDirection)
    .Field("testFillAmount", &SpriteTypeFillPanel::testFillAmount)
    .Field("maxWidth", &SpriteTypeFillPanel::maxWidth)
    .Field("minWidth", &SpriteTypeFillPanel::minWidth)
    .Field("useNativeSize", &SpriteTypeFillPanel::useNativeSize)
    .Method("CalculateValues", &SpriteTypeFillPanel::CalculateValues)
    .Method("TrySetFill", static_cast<void (SpriteTypeFillPanel::*)()>(&SpriteTypeFillPanel::SetFill));

}  // namespace Orbek::Strondel
