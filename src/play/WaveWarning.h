#pragma once

#include <optional>
#include <string>

#include "framework/boot/QoMonoBehaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "platform/ui/UiText.h"
#include "play/WaveWarningArgs.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

// The HUD panel between two waves. At each NewWaveAlert it shows "Wave n Complete!!" for the wave
// just cleared, then a three-step countdown ("!!BOSS ALERT!!" when the boss comes), then hides;
// before the first wave only the empty countdown. About 5 s between waves, 3 s before the first.
// A second announcement during a sequence runs a second sequence; both go to their ends.
class WaveWarning : public Orbek::Managers::Game::QoMonoBehaviour {
public:
    platform::Handle<platform::SceneObject> Pannel;
    platform::Handle<platform::UiText> WarningText;
    platform::Handle<platform::UiText> BossText;
    // A copy of the last announcement's argument: the raiser's record is gone once it returns.
    std::optional<WaveWarningArgs> wargs;

    void OnSceneLoadComplete() override;
    // Handler of NewWaveAlert.
    void OnGameStateChange(Orbek::Managers::Events::EventArgs* Args);
    void showWaveComplete();
    void CountDownWarning(int left);
    // The one-based number of the current wave; 0 before the first.
    int WaveIndex() const;

private:
    void SetCaption(const platform::Handle<platform::UiText>& label, std::string text);
    void ShowPanel(bool shown);
};
