#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include <glm/vec4.hpp>

#include "framework/boot/QoMonoBehaviour.h"
#include "hud/LifeLink.h"
#include "platform/base/Gradient.h"
#include "platform/objects/Handle.h"
#include "platform/rendering/WorldLabel.h"

namespace Orbek::Strondel {

// A damage number over a life: on every change it shows the total damage taken so far ("0"
// format), coloured by `TextColor` at the missing-health fraction, at the gradient's full
// opacity; one second after the last change it starts to fade, losing a tenth of frame time ÷
// `secs` of alpha per frame (about 0.1 per second), and stops at 0.05, where its label is hidden
// until the next change.
//
// Each display has one fade, restarted by every change: hits at 0 s and 0.5 s fade from 1.5 s,
// once. The fade is a start time and a speed on the display, stepped with all the others from one
// queue and one list (DamageNumberFades), so a display in its wait or not fading costs nothing per
// frame and a burst of hits on thousands of enemies starts no routines. An inactive display redraws its text and colour
// but does not fade. While the damage-numbers setting is off the label is hidden.
class UIDamageviewer : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    platform::Handle<platform::SceneObject> LifeHandlerObject;
    // Used when LifeHandlerObject is not authored: the life on the active object with this tag.
    std::string LifeHandlerTag;
    platform::Gradient TextColor;
    platform::Handle<platform::WorldLabel> Outtext;
    glm::vec4 tempColor{0.0f};
    bool fadeRun = false;
    float finalProgress = 0.0f;

    // Both register the redraw with the life (once per life).
    void OnSceneLoadComplete() override { Register(); }
    void OnEnable() override { Register(); }
    void OnDisable() override;
    void UpdateLife();
    // Starts (or restarts) the fade after a one-second wait; `secs` scales its speed (always 1).
    void fadeOut(float secs);

    // Seconds of quiet before a number starts to fade, and the alpha it stops at.
    static constexpr float kFadeDelay = 1.0f;
    static constexpr float kFadeFloor = 0.05f;

    // Game time the running or waiting fade starts at; infinity when there is none.
    double fadeStart() const { return fadeFrom_; }
    // How often the fade has been (re)started.
    std::uint32_t restartCount() const { return restarts_; }

private:
    friend class DamageNumberFades;
    void Register();
    // The wait is over on the frame at `now`: starts the label's fade and returns when it will be
    // down to the floor (or ends it at once when there is nothing to fade).
    double BeginFade(double now, float frameTime);
    // Down to the floor: the alpha stays where it got to and the label is hidden.
    void EndFade(double now);
    void StopFade();

    LifeLink life_;
    double fadeFrom_ = std::numeric_limits<double>::infinity();
    float fadeSecs_ = 1.0f;
    std::uint32_t restarts_ = 0;
    bool fading_ = false;  // its label is fading, and it is in the heap
    std::string scratch_;
};

}  // namespace Orbek::Strondel
