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
    StopFade();
    if (gameObject().activeInHierarchy()) fadeOut(1.0f);
}

void UIDamageviewer::StopFade() {
    fadeRun = false;
    fading_ = false;
    fadeFrom_ = std::numeric_limits<double>::infinity();
}

void UIDamageviewer::OnDisable() {
    if (!fading_) return;
    // A fade stops where it has got to when its display goes inactive.
    if (platform::WorldLabel* label = Outtext.Get())
        label->SetColor(label->ShownColor(platform::Time::GameTimePrecise()));
    StopFade();
}

void UIDamageviewer::fadeOut(float secs) {
    fadeSecs_ = secs;
    fadeFrom_ = platform::Time::GameTimePrecise() + kFadeDelay;
    DamageNumberFades::Wait(*this, fadeFrom_, ++restarts_);
}

double UIDamageviewer::BeginFade(double now, float frameTime) {
    platform::WorldLabel* label = Outtext.Get();
    if (!label || !gameObject().activeInHierarchy()) {
        StopFade();
        return now;
    }
    fadeRun = true;
    // Each frame of the fade takes a tenth of frame time ÷ secs of alpha, this first frame's
    // included, so the line starts at the frame before.
    const double start = now - frameTime;
    const double perSecond = 0.1 / std::max(static_cast<double>(fadeSecs_), 1e-6);
    tempColor = label->color;
    const double above = static_cast<double>(label->color.w) - kFadeFloor;
    if (!(above > 0.0)) {
        EndFade(now);
        return now;
    }
    fading_ = true;
    label->StartFade(start, static_cast<float>(perSecond));
    return start + above / perSecond;
}

void UIDamageviewer::EndFade(double now) {
    platform::WorldLabel* label = Outtext.Get();
    StopFade();
    if (!label) return;
    label->SetColor(label->ShownColor(now));
    // Faded out: off the draw list until the next change, so thousands of quiet numbers cost
    // the renderer nothing.
    label->SetEnabled(false);
}

STRONDEL_REGISTER(UIDamageviewer, "UIDamageviewer", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>()
    .Field("LifeHandlerTag", &UIDamageviewer::LifeHandlerTag)
    .Field("LifeHandlerObject", &UIDamageviewer::LifeHandlerObject)
    .Field("TextColor", &UIDamageviewer::TextColor)
    .Field("Outtext", &UIDamageviewer::Outtext)
    .Method("UpdateLife", &UIDamageviewer::UpdateLife);

}  // namespace Orbek::Strondel
