/*
 * Shows a value as the filled share of an image.
 */
#include "hud/FillImageFillPanel.h"

#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Strondel {

void FillImageFillPanel::SetFill(float fillAmount) {
    platform::UiImage* image = fillImage.Get();
    if (!image) return;
    // The check guards the division: 30 with maxValue 120 gives 0.25, an unusable maximum gives 0.
    image->SetFillAmount(UsableMax() ? fillAmount / maxValue : 0.0f);
}

STRONDEL_REGISTER(FillImageFillPanel, "FillImageFillPanel", platform::TypeKind::Component)
    .Base<FillPanel>()
    .Field("fillMethod", &FillImageFillPanel::fillMethod);

}  // namespace Orbek::Strondel
