/*
 * Loads the player's settings from the preference store, keeps them in the manager's fields and
 * passes the sound gain and render scale on to the platform. Initialize reads the stored values
 * first, then applies them and announces vibration. After that each setter updates its field and
 * stores it, and those that affect the gain or the render scale apply it too. SetByName leads to
 * the same setters. Focus is held in memory only and joins the mute flags in ListenerGain.
 */
#include "services/SettingsManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/boot/MainManager.h"
#include "framework/events/BoolArgs.h"
#include "framework/events/EventManager.h"
#include "framework/events/EventRunner.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/cameras/RenderPipelineSettings.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/store/Prefs.h"

namespace Orbek::Managers {
namespace {

float Volume(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

// Gives either 0, meaning no fixed scale, or a value in [0.25, 1]: -1, NaN and infinity give 0,
// 0.1 gives 0.25 and 1.5 gives 1.
float RenderScale(float value) {
    if (!std::isfinite(value) || value <= 0.0f) return 0.0f;
    return std::clamp(value, SettingsManager::kMinFixedRenderScale, 1.0f);
}

// A stored flag: 0 or 1 as an int. Anything else keeps the default, with a warning.
void ReadFlag(const platform::Prefs& prefs, const char* key, bool& into) {
    if (!prefs.HasKey(key)) return;
    // The kind is checked before the read, so a float 1.0 is refused as well.
    if (prefs.KindOf(key) == platform::Prefs::Kind::Int) {
        const int v = prefs.GetInt(key, -1);
        if (v == 0 || v == 1) {
            into = v == 1;
            return;
        }
    }
    platform::Log::Warning(std::string("Settings: stored ") + key + " is not 0 or 1; using " + (into ? "1" : "0"));
}

// A stored fraction within [low, high] as a float (an int is accepted).
void ReadFraction(const platform::Prefs& prefs, const char* key, float low, float high, float& into) {
    if (!prefs.HasKey(key)) return;
    const platform::Prefs::Kind kind = prefs.KindOf(key);
    // NaN stands for no usable number: a stored value that is neither float nor int leaves it in
    // place and ends at the warning. A stored int 1 becomes 1.0 and passes.
    float v = NAN;
    if (kind == platform::Prefs::Kind::Float) v = prefs.GetFloat(key, NAN);
    if (kind == platform::Prefs::Kind::Int) v = static_cast<float>(prefs.GetInt(key, -1));
    if (std::isfinite(v) && v >= low && v <= high) {
        into = v;
        return;
    }
    platform::Log::Warning(std::string("Settings: stored ") + key + " is not a number from " + std::to_string(low) +
                           " to " + std::to_string(high) + "; using " + std::to_string(into));
}

// Without a preference store the write is skipped and the new value lives only in the field.
void StoreFlag(const char* key, bool value) {
    if (platform::Prefs* prefs = platform::Prefs::Current()) prefs->SetInt(key, value ? 1 : 0);
}

void StoreFloat(const char* key, float value) {
    if (platform::Prefs* prefs = platform::Prefs::Current()) prefs->SetFloat(key, value);
}

}  // namespace

// Loading comes before the two apply calls, which read the fields it fills. A missing event bus
// costs only the announcement, since the settings are applied by then.
void SettingsManager::Initialize() {
    const platform::Prefs* prefs = platform::Prefs::Current();
    vibOn = (prefs ? prefs->GetInt(kVibrationStateKey, 1) : 1) == 1;
    LoadStored();
    ApplyAudio();
    ApplyRenderScale();
    MainManager* main = MainManager::Instance();
    Events::EventManager* bus = main ? main->EventManager() : nullptr;
    if (!bus) {
        platform::Log::Error("SettingsManager.Initialize: no event bus; VibrationChange not raised");
        return;
    }
    Events::BoolArgs args(vibOn);
    bus->InvokeEvent(EventTypes::VibrationChange, &args);
}

// A reader leaves its field alone when the key is absent or the value is refused, so the values
// held on entry act as the defaults.
void SettingsManager::LoadStored() {
    const platform::Prefs* prefs = platform::Prefs::Current();
    if (!prefs) return;
    ReadFraction(*prefs, kMasterVolumeKey, 0.0f, 1.0f, masterVolume);
    ReadFraction(*prefs, kEffectsVolumeKey, 0.0f, 1.0f, effectsVolume);
    ReadFlag(*prefs, kMutedKey, muted);
    ReadFlag(*prefs, kMuteOnFocusLossKey, muteOnFocusLoss);
    ReadFlag(*prefs, kDamageNumbersKey, damageNumbers);
    ReadFlag(*prefs, kLifeBarsKey, lifeBars);
    // A stored 0.1 passes the range check without a warning, then RenderScale raises it to 0.25 in
    // memory while the store keeps 0.1.
    float scale = fixedRenderScale;
    ReadFraction(*prefs, kFixedRenderScaleKey, 0.0f, 1.0f, scale);
    fixedRenderScale = RenderScale(scale);
    ReadFlag(*prefs, kScreenShakeKey, screenShake);
    ReadFlag(*prefs, kShowFrameRateKey, showFrameRate);
}

void SettingsManager::ChangeVib(bool newVib) {
    vibOn = newVib;
    if (platform::Prefs* prefs = platform::Prefs::Current()) prefs->SetInt(kVibrationStateKey, vibOn ? 1 : 0);
    Events::EventRunner::ChangeVibMode(vibOn);
}

void SettingsManager::SetMasterVolume(float volume) {
    masterVolume = Volume(volume);
    StoreFloat(kMasterVolumeKey, masterVolume);
    ApplyAudio();
}

// No ApplyAudio here: ListenerGain does not depend on the effects volume.
void SettingsManager::SetEffectsVolume(float volume) {
    effectsVolume = Volume(volume);
    StoreFloat(kEffectsVolumeKey, effectsVolume);
}

void SettingsManager::SetMuted(bool value) {
    muted = value;
    StoreFlag(kMutedKey, muted);
    ApplyAudio();
}

void SettingsManager::SetMuteOnFocusLoss(bool value) {
    muteOnFocusLoss = value;
    StoreFlag(kMuteOnFocusLossKey, muteOnFocusLoss);
    ApplyAudio();
}

void SettingsManager::SetDamageNumbers(bool shown) {
    damageNumbers = shown;
    StoreFlag(kDamageNumbersKey, damageNumbers);
}

void SettingsManager::SetLifeBars(bool shown) {
    lifeBars = shown;
    StoreFlag(kLifeBarsKey, lifeBars);
}

void SettingsManager::SetFixedRenderScale(float scale) {
    fixedRenderScale = RenderScale(scale);
    StoreFloat(kFixedRenderScaleKey, fixedRenderScale);
    ApplyRenderScale();
}

void SettingsManager::SetScreenShake(bool on) {
    screenShake = on;
    StoreFlag(kScreenShakeKey, screenShake);
}

void SettingsManager::SetShowFrameRate(bool shown) {
    showFrameRate = shown;
    StoreFlag(kShowFrameRateKey, showFrameRate);
}

// The volume and scale branches pass the raw value, which their setters limit. For the booleans 0,
// NaN and infinity mean false, and other values, such as 0.5, mean true.
bool SettingsManager::SetByName(std::string_view name, float value) {
    const bool flag = std::isfinite(value) && value != 0.0f;
    if (name == "MasterVolume") {
        SetMasterVolume(value);
    } else if (name == "EffectsVolume") {
        SetEffectsVolume(value);
    } else if (name == "Muted") {
        SetMuted(flag);
    } else if (name == "MuteOnFocusLoss") {
        SetMuteOnFocusLoss(flag);
    } else if (name == "DamageNumbers") {
        SetDamageNumbers(flag);
    } else if (name == "LifeBars") {
        SetLifeBars(flag);
    } else if (name == "FixedRenderScale") {
        SetFixedRenderScale(value);
    } else if (name == "ScreenShake") {
        SetScreenShake(flag);
    } else if (name == "ShowFrameRate") {
        SetShowFrameRate(flag);
    } else if (name == "Vibration") {
        ChangeVib(flag);
    } else {
        return false;
    }
    return true;
}

void SettingsManager::SetFocused(bool focused) {
    focused_ = focused;
    ApplyAudio();
}

// Muting leaves masterVolume alone, so the old level comes back: with master 0.6 and
// muteOnFocusLoss set, losing the focus gives 0 and regaining it gives 0.6 unless muted.
float SettingsManager::ListenerGain() const {
    if (muted || (!focused_ && muteOnFocusLoss)) return 0.0f;
    return masterVolume;
}

// The fallback is built on the first call that reaches it and keeps the field initialisers'
// values. A reference to the live manager is good only while that manager exists, so fetch it
// again rather than keep it.
const SettingsManager& SettingsManager::CurrentOrDefaults() {
    static const SettingsManager defaults;
    MainManager* main = MainManager::Existing();
    const SettingsManager* current = main ? main->SettingsManager() : nullptr;
    return current ? *current : defaults;
}

void SettingsManager::ApplyAudio() const { platform::Audio::SetListenerGain(ListenerGain()); }

// A scale of 0 returns without writing, so the pipeline keeps the scale it has until something
// else sets it.
void SettingsManager::ApplyRenderScale() const {
    if (fixedRenderScale <= 0.0f) return;
    if (platform::RenderPipelineSettings* pipeline = platform::RenderPipelineSettings::Current()) {
        pipeline->SetRenderScale(fixedRenderScale);
    }
}

STRONDEL_REGISTER(SettingsManager, "SettingsManager", platform::TypeKind::DataAsset)
    .Field("vibOn", &SettingsManager::vibOn)
    .Method("Initialize", &SettingsManager::Initialize)
    .Method("ChangeVib", &SettingsManager::ChangeVib)
    .Method("SetMasterVolume", &SettingsManager::SetMasterVolume)
    .Method("SetEffectsVolume", &SettingsManager::SetEffectsVolume)
    .Method("SetMuted", &SettingsManager::SetMuted)
    .Method("SetMuteOnFocusLoss", &SettingsManager::SetMuteOnFocusLoss)
    .Method("SetDamageNumbers", &SettingsManager::SetDamageNumbers)
    .Method("SetLifeBars", &SettingsManager::SetLifeBars)
    .Method("SetFixedRenderScale", &SettingsManager::SetFixedRenderScale)
    .Method("SetScreenShake", &SettingsManager::SetScreenShake)
    .Method("SetShowFrameRate", &SettingsManager::SetShowFrameRate);

}  // namespace Orbek::Managers
