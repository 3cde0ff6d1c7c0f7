/*
 * Animates the width of one element between its starting width and 0 to cover and uncover the
 * screen. Closing and opening share a single tween, so starting either cancels the other, and the
 * level event hangs on the completion of the close. The starting width is measured on awake,
 * before a close can shrink it, because OpenTheCircle uses it as its target.
 */
#include "levelflow/LooneyToonsScript.h"

#include "framework/events/EventRunner.h"
#include "platform/base/Log.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/tweens/Tweens.h"

using Orbek::Managers::Events::EventRunner;

void LooneyToonsScript::OnAwake() {
    if (platform::UiRect* circle = looneyToonsTransition.Get()) _ltTransitionWidth = circle->width();
}

void LooneyToonsScript::AnimateWidthTo(float width, float duration) {
    // Killed first so that two tweens do not write the width at once, and cleared so that a
    // missing element leaves an empty tween, which CloseTheCircle tests for.
    _currentTransitionTween.Kill();
    _currentTransitionTween = {};
    platform::UiRect* circle = looneyToonsTransition.Get();
    if (!circle) {
        platform::Log::Error("LooneyToonsScript: no transition element on '" + gameObject().GetName() + "'");
        return;
    }
    platform::Handle<platform::UiRect> target = looneyToonsTransition;
    // Starting from the current width lets an interrupted close open again without a jump.
    _currentTransitionTween = platform::Tweens::Value(*this, circle->width(), width, duration, [target](float value) {
        if (platform::UiRect* rect = target.Get()) rect->SetWidth(value);
    });
    _currentTransitionTween.BindTo(*circle).SetTimeMode(platform::TimeMode::Real);
}

void LooneyToonsScript::CloseTheCircle(float appearTime, bool finishGame) {
    AnimateWidthTo(0.0f, appearTime);
    if (!_currentTransitionTween) {
        // Without a circle there is nothing to wait for: the level change goes on.
        if (finishGame)
            EventRunner::LevelFinish();
        else
            EventRunner::LevelRestart();
        return;
    }
    _currentTransitionTween.OnComplete([finishGame] {
        if (finishGame)
            EventRunner::LevelFinish();
        else
            EventRunner::LevelRestart();
    });
}

void LooneyToonsScript::OpenTheCircle(float disappearTime) { AnimateWidthTo(_ltTransitionWidth, disappearTime); }

STRONDEL_REGISTER(LooneyToonsScript, "LooneyToonsScript", platform::TypeKind::Component)
    .Field("looneyToonsTransition", &LooneyToonsScript::looneyToonsTransition);
