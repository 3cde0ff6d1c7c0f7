#pragma once

#include <glm/vec2.hpp>

#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/ui/UiButton.h"

namespace platform {

// The pointer as the UI sees it. A press belongs to the UI when it goes down on an element that
// blocks the pointer (an image or label that is a pointer target, or a button, inside groups that
// all block): the world must then ignore that whole press, from the frame it goes down through
// the frame it comes up (ConsumedPointerPress), so a press on a button never walks the player.
//
// A button is clicked when the pointer goes down on it while it is interactable and comes up over
// it again; the click runs during the release frame, after OnUpdate, routines and timed calls and
// before OnLateUpdate. A press that goes down elsewhere and slides onto a button clicks nothing,
// and one that slides off before coming up clicks nothing either.
//
// Which element a press went down on is decided once per press, at the first of: a query below
// during that frame, or the UI's own step. Hit-testing walks the shown canvases (cost: their
// element count); frames without a press or release do not walk.
class UiInput {
public:
    // The press now held, or the one released this frame, went down on UI that blocks the pointer.
    static bool ConsumedPointerPress();
    // The pointer's position this frame is over UI that blocks it (walks the canvases).
    static bool PointerOverBlockingUi();
    // Whether UI that blocks the pointer lies at this pixel.
    static bool IsBlockingAt(glm::vec2 pixel);
    // The topmost element that takes the pointer at this pixel (none when nothing does).
    static Handle<SceneObject> TargetAt(glm::vec2 pixel);
    // The button a press at this pixel would click; none when the element on top is not inside an
    // interactable button.
    static Handle<UiButton> ButtonAt(glm::vec2 pixel);
};

}  // namespace platform
