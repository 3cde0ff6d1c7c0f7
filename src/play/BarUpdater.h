#pragma once

#include <string>

#include "framework/QoMonoBehaviour.h"
#include "framework/events/EventTypes.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

namespace Orbek::Strondel {

// Shows one progress bar: the ProgressUpdateArgs of the event it listens to give the caption and
// the fill. Until the UI toolkit's labels and images exist, the bar keeps what they would show
// (Caption(), Fill()).
class BarUpdater : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    EventTypes Listen = EventTypes::OnXPBarUpdate;
    // Clear the bar when the level loads.
    bool ClearOnstart = true;
    std::string startText = "Level 1";

    // Listens to `Listen` for the level (auto-unregistered at its end); clears when asked.
    void OnSceneLoadComplete() override;
    // Caption = startText, fill = 0.
    void clear();
    // A ProgressUpdateArgs sets the caption and the fill; other records are ignored.
    void UpdateData(Orbek::Managers::Events::EventArgs* args);

    const std::string& Caption() const { return caption_; }
    float Fill() const { return fill_; }

private:
    std::string caption_;
    float fill_ = 0.0f;
};

}  // namespace Orbek::Strondel
