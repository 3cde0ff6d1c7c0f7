#pragma once

#include <string_view>

#include "platform/content/DataAsset.h"

namespace Orbek::Managers {

// The player's settings.
//
// Vibration on or off is stored as "VibrationState" (1 on, anything else off; on when absent) and
// announced on the bus as VibrationChange so the game panel's toggle shows it. The haptic impulses
// do not consult it: only the haptics service's global switch counts.
//
// The others live under keys with a "Settings." prefix, which no skill, property or station name
// can produce: master and effects volume (0 to 1), mute, mute while the window has no focus,
// damage numbers and life bars shown, a fixed render scale (0 lets the dynamic resolution choose),
// screen shake, and the frame-rate readout. A stored value of the wrong kind or out of range is
// ignored with one warning and the default is used; nothing is rewritten until the player changes
// that setting. Every setter stores at once and applies: the sound's gain, the render scale; the
// HUD and the helpers read the flags when they draw.
class SettingsManager : public platform::DataAsset {
public:
    // Reads the stored settings, applies them and raises VibrationChange.
    void Initialize();
    // Sets, stores and announces the vibration setting.
    void ChangeVib(bool newVib);
    bool VibOn() const { return vibOn; }

    void SetMasterVolume(float volume);
    void SetEffectsVolume(float volume);
    void SetMuted(bool muted);
    void SetMuteOnFocusLoss(bool mute);
    void SetDamageNumbers(bool shown);
    void SetLifeBars(bool shown);
    // 0 (or less) gives the render scale back to the dynamic resolution; otherwise clamped to
    // [kMinFixedRenderScale, 1].
    void SetFixedRenderScale(float scale);
    void SetScreenShake(bool on);
    void SetShowFrameRate(bool shown);

    // By the name after the prefix ("MasterVolume", "Muted", ...), for scenario scripts and the
    // settings panel; booleans take 0 or 1. False for an unknown name.
    bool SetByName(std::string_view name, float value);

    // The window gained or lost the focus (the sound goes quiet while it has none, if asked).
    void SetFocused(bool focused);

    // The gain the sound output gets: 0 when muted (or unfocused with muteOnFocusLoss), else master.
    float ListenerGain() const;
    // The current settings, or the defaults when the manager scene has no settings manager.
    static const SettingsManager& CurrentOrDefaults();

    static constexpr const char* kVibrationStateKey = "VibrationState";
    static constexpr const char* kMasterVolumeKey = "Settings.MasterVolume";
    static constexpr const char* kEffectsVolumeKey = "Settings.EffectsVolume";
    static constexpr const char* kMutedKey = "Settings.Muted";
    static constexpr const char* kMuteOnFocusLossKey = "Settings.MuteOnFocusLoss";
    static constexpr const char* kDamageNumbersKey = "Settings.DamageNumbers";
    static constexpr const char* kLifeBarsKey = "Settings.LifeBars";
    static constexpr const char* kFixedRenderScaleKey = "Settings.FixedRenderScale";
    static constexpr const char* kScreenShakeKey = "Settings.ScreenShake";
    static constexpr const char* kShowFrameRateKey = "Settings.ShowFrameRate";
    static constexpr float kMinFixedRenderScale = 0.25f;

    bool vibOn = false;
    float masterVolume = 1.0f;
    float effectsVolume = 1.0f;
    bool muted = false;
    bool muteOnFocusLoss = true;
    bool damageNumbers = true;
    bool lifeBars = true;
    float fixedRenderScale = 0.0f;
    bool screenShake = true;
    bool showFrameRate = false;

private:
    void LoadStored();
    void ApplyAudio() const;
    void ApplyRenderScale() const;

    bool focused_ = true;
};

}  // namespace Orbek::Managers
