/*
 * Gives the bar widgets their shared fields and a check of the maximum to make before dividing by
 * it.
 */
#include "hud/FillPanel.h"

#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Strondel {

void FillPanel::SetFill(float) {}

bool FillPanel::UsableMax() {
    // The finite test also turns away infinity, which would pass the comparison with 0.
    if (std::isfinite(maxValue) && maxValue > 0.0f) return true;
    // One warning per panel, since SetFill may be called often.
    if (!warnedMax_) {
        warnedMax_ = true;
        platform::Log::Warning("FillPanel " + gameObject().GetName() + ": maxValue " + std::to_string(maxValue) +
                               " is not above 0; the bar shows empty");
    }
    return false;
}

STRONDEL_REGISTER(FillPanel, "FillPanel", platform::TypeKind::Component)
    .Field("fillImage", &FillPanel::fillImage)
    .Field("maxValue", &FillPanel::maxValue)
    .Method("SetFill", &FillPanel::SetFill);

}  // namespace Orbek::Strondel
