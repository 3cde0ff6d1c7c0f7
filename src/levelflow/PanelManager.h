#pragma once

#include "platform/loop/Routine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/ui/UiGroup.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

namespace Orbek::Managers::Menu {

// Base of the screen's panels: a panel appears and disappears by fading its UI group, on scaled
// frame time, so fades stand still while the game is paused. A panel fading in becomes interactive
// only once fully opaque; one fading out stays interactive until fully transparent.
//
// Each panel's buttons act once per appearance: the first press takes the panel's latch, and
// further presses do nothing until the panel appears again (or the next level loads).
class PanelManager : public platform::Behaviour {
public:
    platform::Handle<platform::UiGroup> canvasGroup;
    float appearTime = 0.5f;
    float disappearTime = 0.5f;

    // Finds the panel's UI group on its own object.
    virtual void Initialize();
    // Stops the fade in progress and starts fading in (from the current opacity).
    virtual void Appear(Events::EventArgs* eventArgs);
    // Stops the fade in progress and starts fading out.
    virtual void Disappear();
    // A fade asked for while the panel's object was inactive starts when it becomes active.
    void OnEnable() override;

    bool IsFading() const { return IsRoutineRunning(appearDisappearCoroutine); }
    // True once per appearance: the press that may act. Reset by Appear and ReleasePress.
    bool TakePress();
    void ReleasePress() { pressTaken_ = false; }

protected:
    platform::RoutineId appearDisappearCoroutine{};

private:
    void StopFade();
    platform::Routine AppearRoutine();
    platform::Routine DisappearRoutine();
    // Applies a fade's end at once (a time of 0 or less has no steps).
    void Finish(bool shown);

    void StartFade(bool shown);

    enum class Pending { None, Appear, Disappear };
    Pending pending_ = Pending::None;
    bool pressTaken_ = false;
};

}  // namespace Orbek::Managers::Menu
