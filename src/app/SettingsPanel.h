#pragma once

#include <functional>

namespace app {

// The settings window of the desktop frontend (F2, or the HUD's settings button): the player's
// settings with their controls, each change stored and applied at once through the settings
// manager. Drawn with ImGui inside the renderer's frame.
class SettingsPanel {
public:
    // Draws the window; false when the player closed it.
    static bool Draw(float screenWidth, float screenHeight);
    // The button on the HUD that opens the window.
    static constexpr const char* kButtonName = "SettingsButton";
    // Makes the HUD's settings button (when one is shown, and each new one after a reload) call
    // `open` on its click; call once per frame, between frames.
    static void HookButton(const std::function<void()>& open);
};

}  // namespace app
