#pragma once

#include <string>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/ui/UiText.h"

namespace Orbek::Strondel {

// A frame-rate readout: the frame time smoothed by a tenth per frame, shown as ⌈1 ÷ it⌉. It reads
// the scaled frame time, so while the game is paused the smoothed time falls towards 0 and the
// figure grows; it saturates at the int range rather than overflowing. The label is only shown
// while the "show frame rate" setting is on.
class FPSText : public platform::Behaviour {
public:
    platform::Handle<platform::UiText> fpsText;
    float deltaTime = 0.0f;

    void OnUpdate() override;
};

}  // namespace Orbek::Strondel
