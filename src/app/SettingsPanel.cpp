/*
 * Builds the settings window anew each frame and ties a HUD button to whatever opens it. Draw
 * reads the current values from the settings manager, lets ImGui edit local copies and passes a
 * value back through its setter in the frame the player changes it. No setting is kept here
 * between frames. HookButton is separate from the drawing and remembers one button id, so calling
 * it repeatedly adds a single listener per button.
 */
#include "app/SettingsPanel.h"

#include <algorithm>

#include <imgui.h>

#include "framework/boot/MainManager.h"
#include "platform/objects/ObjectId.h"
#include "platform/ui/UiButtons.h"
#include "services/SettingsManager.h"

namespace app {

bool SettingsPanel::Draw(float screenWidth, float screenHeight) {
    Orbek::Managers::MainManager* main = Orbek::Managers::MainManager::Existing();
    Orbek::Managers::SettingsManager* settings = main ? main->SettingsManager() : nullptr;
    bool open = true;
    // Leaves 20 units of the screen free when it is narrow: a width of 400 gives 380, a width of
    // 1280 gives 460.
    const float width = std::min(460.0f, screenWidth - 20.0f);
    ImGui::SetNextWindowSize(ImVec2(width, 0.0f), ImGuiCond_Always);
    ImGui::SetNextWindowPos(ImVec2(0.5f * screenWidth, 0.5f * screenHeight), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::Begin("Settings (F2)", &open, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize);
    // End must still run on this early return, since ImGui needs one for every Begin.
    if (!settings) {
        ImGui::TextUnformatted("The game has no settings manager.");
        ImGui::End();
        return open;
    }
    ImGui::SetWindowFontScale(1.4f);
    ImGui::TextUnformatted("Sound");
    float master = settings->masterVolume;
    if (ImGui::SliderFloat("Master volume", &master, 0.0f, 1.0f, "%.2f")) settings->SetMasterVolume(master);
    float effects = settings->effectsVolume;
    if (ImGui::SliderFloat("Effects volume", &effects, 0.0f, 1.0f, "%.2f")) settings->SetEffectsVolume(effects);
    bool muted = settings->muted;
    if (ImGui::Checkbox("Mute", &muted)) settings->SetMuted(muted);
    bool focusMute = settings->muteOnFocusLoss;
    if (ImGui::Checkbox("Mute when the window is in the background", &focusMute)) {
        settings->SetMuteOnFocusLoss(focusMute);
    }
    ImGui::Separator();
    ImGui::TextUnformatted("Screen");
    bool numbers = settings->damageNumbers;
    if (ImGui::Checkbox("Damage numbers", &numbers)) settings->SetDamageNumbers(numbers);
    bool bars = settings->lifeBars;
    if (ImGui::Checkbox("Life bars", &bars)) settings->SetLifeBars(bars);
    bool shake = settings->screenShake;
    if (ImGui::Checkbox("Screen shake", &shake)) settings->SetScreenShake(shake);
    bool fps = settings->showFrameRate;
    if (ImGui::Checkbox("Show frame rate", &fps)) settings->SetShowFrameRate(fps);
    // A stored scale of zero means no fixed scale, so the checkbox has no flag of its own: ticking
    // it stores 1.0, clearing it stores 0.
    bool fixed = settings->fixedRenderScale > 0.0f;
    if (ImGui::Checkbox("Fixed render scale", &fixed)) settings->SetFixedRenderScale(fixed ? 1.0f : 0.0f);
    if (fixed) {
        float scale = settings->fixedRenderScale;
        if (ImGui::SliderFloat("Render scale", &scale, Orbek::Managers::SettingsManager::kMinFixedRenderScale, 1.0f,
                               "%.2f")) {
            settings->SetFixedRenderScale(scale);
        }
    } else {
        ImGui::TextDisabled("Render scale follows the frame rate");
    }
    ImGui::Separator();
    bool vib = settings->vibOn;
    if (ImGui::Checkbox("Vibration", &vib)) settings->ChangeVib(vib);
    if (ImGui::Button("Close")) open = false;
    ImGui::End();
    return open;
}

void SettingsPanel::HookButton(const std::function<void()>& open) {
    // Id of the button hooked last. Without it each frame would add another listener and one click
    // would call `open` many times; a button with a new id is hooked afresh.
    static platform::ObjectId hooked;
    const platform::Handle<platform::UiButton> button = platform::UiButtons::FindByName(kButtonName);
    if (!button || button.Id() == hooked) return;
    hooked = button.Id();
    // The listener outlasts this call, so whatever `open` refers to must live as long as the
    // button can be clicked.
    button->AddListener(open);
}

}  // namespace app
