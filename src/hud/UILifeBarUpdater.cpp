/*
 * Redraws a life bar whenever the watched life reports a change. OnEnable registers a callback
 * through the life link, and that callback runs UpdateLife, which reads the health fraction and
 * writes length and colour to the image, the label or both.
 */
#include "hud/UILifeBarUpdater.h"

#include "platform/base/Math.h"
#include "platform/reflection/GradientCodec.h"
#include "platform/reflection/TypeBuilder.h"
#include "services/SettingsManager.h"

namespace Orbek::Strondel {

void UILifeBarUpdater::OnEnable() {
    // The handle lets the life keep the callback after this bar is destroyed; the call then does
    // nothing.
    life_.RegisterOnce(LifeHolder, LifeHolderTag, [self = platform::Handle<UILifeBarUpdater>(this)] {
        if (UILifeBarUpdater* bar = self.Get()) bar->UpdateLife();
    });
}

void UILifeBarUpdater::UpdateLife() {
    platform::UiImage* image = _Image.Get();
    platform::WorldLabel* label = _Label.Get();
    if (!image && !label) return;
    ILife* life = life_.Get(LifeHolder, LifeHolderTag);
    // With no life the bar keeps what it last showed.
    if (!life) return;
    // Clamped so both uses stay within 0 to 1: 0.25 health fills a quarter and takes the colour at
    // 0.75.
    const float percent = platform::Math::Clamp01(life->GetHealtPercent());
    const glm::vec4 colour = colorChange.Evaluate(1.0f - percent);
    if (image) {
        image->SetFillAmount(percent);
        image->SetColor(colour);
    }
    if (label) {
        // Read on each redraw, so a changed setting shows at the next one.
        const bool shown = Orbek::Managers::SettingsManager::CurrentOrDefaults().lifeBars;
        if (label->enabled() != shown) label->SetEnabled(shown);
        label->SetBar(percent);
        label->SetColor(colour);
    }
}

STRONDEL_REGISTER(UILifeBarUpdater, "UILifeBarUpdater", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("LifeHolderTag", &UILifeBarUpdater::LifeHolderTag)
    .Field("LifeHolder", &UILifeBarUpdater::LifeHolder)
    .Field("colorChange", &UILifeBarUpdater::colorChange)
    .Field("_Image", &UILifeBarUpdater::_Image)
    .Field("_Label", &UILifeBarUpdater::_Label)
    .Method("UpdateLife", &UILifeBarUpdater::UpdateLife);

}  // namespace Orbek::Strondel
