/*
 * Measures a smoothed frame rate and adjusts the render scale in steps according to how it
 * compares with the target. OnUpdate measures and steps, Apply writes the scale to the pipeline
 * settings, and OnLateUpdate draws the measured figures when asked to. A fixed render scale in the
 * settings stops the stepping and the writes, but not the measuring, so the display keeps working.
 */
#include "visuals/DynamicResolution.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/input/Input.h"
#include "platform/loop/Application.h"
#include "platform/loop/Time.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/ui/DebugLabels.h"
#include "services/SettingsManager.h"

namespace {

// Zero or below means no fixed scale, which leaves the scale to this component.
bool FixedBySettings() { return Orbek::Managers::SettingsManager::CurrentOrDefaults().fixedRenderScale > 0.0f; }

}  // namespace

void DynamicResolution::OnStart() {
    currentResolution = maxResolution;
    platform::Application::SetTargetFrameRate(targetFrameRate);
}

void DynamicResolution::Apply() {
    if (FixedBySettings()) return;
    if (platform::RenderPipelineSettings* settings = urpAsset.Get()) settings->SetRenderScale(currentResolution);
}

void DynamicResolution::OnUpdate() {
    // A running average that takes in a tenth of each new difference, so one slow frame barely
    // counts: from 0.020 s, a 0.030 s frame gives 0.021 s, about 48 fps. Unscaled time keeps slow
    // motion from distorting it.
    deltaTime += (platform::Time::UnscaledDeltaTime() - deltaTime) * 0.1f;
    fps = deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f;
    if (FixedBySettings()) return;
    const float target = static_cast<float>(targetFrameRate);
    // Within half a frame per second of the target the scale is left alone: at a target of 60,
    // from 59.5 to 60.5.
    if (std::fabs(fps - target) > 0.5f && currentResolution > minResolution) {
        const float next = currentResolution + (fps >= target ? increment : -increment);
        if (next != currentResolution) {
            // Ordered bounds even when authored the wrong way round.
            currentResolution =
                std::clamp(next, std::min(minResolution, maxResolution), std::max(minResolution, maxResolution));
            Apply();
        }
    }
}

void DynamicResolution::SetResolution(float resolution) {
    // NaN must be stopped here, because clamping would let it through to the render scale.
    if (resolution == currentResolution || std::isnan(resolution)) return;
    currentResolution =
        std::clamp(resolution, std::min(minResolution, maxResolution), std::max(minResolution, maxResolution));
    Apply();
}

std::size_t DynamicResolution::FormatFrameText(char* out, std::size_t size) const {
    const int n = std::snprintf(out, size, "%.1f ms (%.0f fps)", static_cast<double>(deltaTime) * 1000.0,
                                static_cast<double>(fps));
    // snprintf returns the length it wanted, not what fitted. "16.7 ms (60 fps)" needs 16
    // characters, so a 10-byte buffer reports 9; an error or a zero size reports 0.
    return n < 0 ? 0 : std::min(static_cast<std::size_t>(n), size > 0 ? size - 1 : 0);
}

std::string DynamicResolution::FrameText() const {
    char text[64];
    return std::string(text, FormatFrameText(text, sizeof text));
}

void DynamicResolution::OnLateUpdate() {
    if (!displayFPS) return;
    char text[64];
    const std::size_t length = FormatFrameText(text, sizeof text);
    const auto width = static_cast<float>(platform::Input::ScreenWidth());
    // A fiftieth of the screen height, so the label scales with the display: 21.6 on a screen 1080
    // high.
    const float height = static_cast<float>(platform::Input::ScreenHeight()) / 50.0f;
    platform::DebugLabels::Add(100.0f, 200.0f, width, height, height, {0.0f, 0.0f, 0.5f, 1.0f},
                               std::string_view(text, length));
}

STRONDEL_REGISTER(DynamicResolution, "DynamicResolution", platform::TypeKind::Component)
    .Field("urpAsset", &DynamicResolution::urpAsset)
    .Field("displayFPS", &DynamicResolution::displayFPS)
    .Field("targetFrameRate", &DynamicResolution::targetFrameRate)
    .Field("minResolution", &DynamicResolution::minResolution)
    .Field("maxResolution", &DynamicResolution::maxResolution)
    .Field("increment", &DynamicResolution::increment)
    .Method("SetResolution", &DynamicResolution::SetResolution);
