/*
 * Smooths the frame time and writes its inverse to a label, following the setting from frame to
 * frame.
 */
#include "hud/FPSText.h"

#include <cmath>

#include "hud/NumberText.h"
#include "platform/base/Math.h"
#include "platform/loop/Time.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"
#include "services/SettingsManager.h"

namespace Orbek::Strondel {

void FPSText::OnUpdate() {
    // Runs before the early returns, so the average stays current while the label is hidden. A
    // steady 0.016 s settles at 62.5, shown as 63.
    deltaTime += (platform::Time::DeltaTime() - deltaTime) * 0.1f;
    platform::UiText* text = fpsText.Get();
    if (!text) return;
    const bool shown = Orbek::Managers::SettingsManager::CurrentOrDefaults().showFrameRate;
    if (text->enabled() != shown) text->SetEnabled(shown);
    if (!shown) return;
    // A zero average would divide by zero; infinity saturates to the largest int instead.
    const double fps = deltaTime > 0.0f ? std::ceil(1.0 / static_cast<double>(deltaTime)) : HUGE_VAL;
    NumberText::Int(platform::Math::SaturateToInt(fps), text->text);
}

STRONDEL_REGISTER(FPSText, "FPSText", platform::TypeKind::Component).Field("fpsText", &FPSText::fpsText);

}  // namespace Orbek::Strondel
