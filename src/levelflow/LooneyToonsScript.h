#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/tweens/Tween.h"
#include "platform/ui/UiRect.h"

// The closing-circle transition between levels: the circle's width shrinks to 0 to cover the
// screen, the level is replaced, and it grows back. The close raises LevelFinish or LevelRestart
// when it completes; a close killed before that (by an open) raises nothing.
//
// The tweens run in real time, so a level change asked for while the game is paused (time scale
// 0) still completes.
class LooneyToonsScript : public platform::Behaviour {
public:
    platform::Handle<platform::UiRect> looneyToonsTransition;

    void OnAwake() override;

    void CloseTheCircle(float appearTime, bool finishGame);
    void OpenTheCircle(float disappearTime);

    float openWidth() const { return _ltTransitionWidth; }
    bool IsRunning() const { return _currentTransitionTween.IsActive(); }

private:
    void AnimateWidthTo(float width, float duration);

    float _ltTransitionWidth = 0.0f;
    platform::Tween _currentTransitionTween;
};
