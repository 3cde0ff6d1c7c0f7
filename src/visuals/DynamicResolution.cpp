#include "visuals/DynamicResolution.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/loop/Application.h"
#include "platform/loop/Time.h"
#include "platform/reflection/TypeBuilder.h"
#include "services/SettingsManager.h"

namespace {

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
    deltaTime += (platform::Time::UnscaledDeltaTime() - deltaTime) * 0.1f;
    fps = deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f;
    if (FixedBySettings()) return;
    const float target = static_cast<float>(targetFrameRate);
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
    if (resolution == currentResolution || std::isnan(resolution)) return;
    currentResolution =
        std::clamp(resolution, std::min(minResolution, maxResolution), std::max(minResolution, maxResolution));
    Apply();
}

std::string DynamicResolution::FrameText() const {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", static_cast<double>(deltaTime) * 1000.0,
                  static_cast<double>(fps));
    return text;
}

STRONDEL_REGISTER(DynamicResolution, "DynamicResolution", platform::TypeKind::Component)
    .Field("urpAsset", &DynamicResolution::urpAsset)
    .Field("displayFPS", &DynamicResolution::displayFPS)
    .Field("targetFrameRate", &DynamicResolution::targetFrameRate)
    .Field("minResolution", &DynamicResolution::minResolution)
    .Field("maxResolution", &DynamicResolution::maxResolution)
    .Field("increment", &DynamicResolution::increment)
    .Method("SetResolution", &DynamicResolution::SetResolution);
