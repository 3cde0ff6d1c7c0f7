/*
 * Puts the component in the shared live list on enable, takes it out on disable and on destroy,
 * and registers its two public fields so content can set them by name.
 */
#include "platform/rendering/IndicatorTarget.h"

#include "platform/reflection/TypeBuilder.h"
#include "platform/rendering/internal/IndicatorTargets.h"

namespace platform {

void IndicatorTarget::OnEnable() { IndicatorTargets::Live().Add(*this); }

void IndicatorTarget::OnDisable() { IndicatorTargets::Live().Remove(*this); }

void IndicatorTarget::OnDestroy() { IndicatorTargets::Live().Remove(*this); }

STRONDEL_REGISTER(IndicatorTarget, "IndicatorTarget", TypeKind::Component)
    .Field("color", &IndicatorTarget::color)
    .Field("label", &IndicatorTarget::label);

}  // namespace platform
