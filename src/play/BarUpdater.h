#pragma once

#include <string>

#include "framework/boot/QoMonoBehaviour.h"
#include "framework/events/EventTypes.h"
#include "platform/objects/Handle.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

namespace Orbek::Strondel {

// Shows one progress bar: the ProgressUpdateArgs of the event it listens to give the caption
// (on ProgressText) and the fill (ProgressImage's fill amount); either may be unset. The bar also
// keeps what it shows (Caption(), Fill()).
class BarUpdater : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    EventTypes Listen = EventTypes::OnXPBarUpdate;
    platform::Handle<platform::UiText> ProgressText;
    platform::Handle<platform::UiImage> ProgressImage;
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
    void Show();

    std::string caption_;
    float fill_ = 0.0f;
};

}  // namespace Orbek::Strondel
