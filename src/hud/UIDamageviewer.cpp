#include "hud/UIDamageviewer.h"

#include <algorithm>

#include "hud/DamageNumberFades.h"
#include "hud/NumberText.h"
#include "platform/loop/Time.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/GradientCodec.h"
#include "platform/reflection/TypeBuilder.h"
#include "services/SettingsManager.h"

namespace Orbek::Strondel {

void UIDamageviewer::Register() {
    life_.RegisterOnce(LifeHandlerObject, LifeHandlerTag, [self = platform::Handle<UIDamageviewer>(this)] {
        if (UIDamageviewer* viewer = self.Get()) viewer->UpdateLife();
    });
}

void UIDamageviewer::UpdateLife() {
    ILife* life = life_.Get(LifeHandlerObject, LifeHandlerTag);
    platform::WorldLabel* label = Outtext.Get();
    if (!life || !label) return;
    NumberText::Whole(life->GetTotalDamageTaken(), scratch_);
    label->SetText(scratch_);
    finalProgress = 1.0f - life->GetHealtPercent();
    label->SetColor(TextColor.Evaluate(finalProgress));
    const bool shown = Orbek::Managers::SettingsManager::CurrentOrDefaults().damageNumbers;
    if (label->enabled() != shown) label->SetEnabled(shown);
    fadeRun = false;
    fadeFrom_ = std::numeric_limits<double>::infinity();
    if (gameObject().activeInHierarchy()) fadeOut(1.0f);
}

void UIDamageviewer::fadeOut(float secs) {
    fadeSecs_ = secs;
    fadeFrom_ = platform::Time::GameTimePrecise() + kFadeDelay;
    DamageNumberFades::Wait(*this, fadeFrom_, ++restarts_);
}

bool UIDamageviewer::FadeStep(double now, float frameTime) {
    platform::WorldLabel* label = Outtext.Get();
    if (!label || !gameObject().activeInHierarchy() || fadeFrom_ == std::numeric_limits<double>::infinity()) {
        fadeRun = false;
        return false;
    }
    // Restarted: it waits in the queue again.
    if (now + 1e-9 < fadeFrom_) return false;
    fadeRun = true;
    glm::vec4 colour = label->color;
    if (colour.w > kFadeFloor) {
        const float step = fadeSecs_ > 0.0f ? frameTime / fadeSecs_ : 1.0f;
        tempColor = colour;
        tempColor.w = std::clamp(colour.w - step, 0.0f, 1.0f);
        colour += (tempColor - colour) * 0.1f;
        label->SetColor(colour);
        if (colour.w > kFadeFloor) return true;
    }
    fadeRun = false;
    fadeFrom_ = std::numeric_limits<double>::infinity();
    // Faded out: off the draw list until the next change, so thousands of quiet numbers cost
    // the renderer nothing.
    label->SetEnabled(false);
    return false;
}

STRONDEL_REGISTER(UIDamageviewer, "UIDamageviewer", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("LifeHandlerTag", &UIDamageviewer::LifeHandlerTag)
    .Field("LifeHandlerObject", &UIDamageviewer::LifeHandlerObject)
    .Field("TextColor", &UIDamageviewer::TextColor)
    .Field("Outtext", &UIDamageviewer::Outtext)
    .Method("UpdateLife", &UIDamageviewer::UpdateLife);

}  // namespace Orbek::Strondel
