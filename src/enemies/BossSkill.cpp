/*
 * Registers the settings that concrete skills inherit, leaving out lastCast, which is run-time
 * state.
 */
#include "enemies/BossSkill.h"

#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Strondel {

STRONDEL_REGISTER(BossSkill, "BossSkill", platform::TypeKind::DataAsset)
    .Field("cooldown", &BossSkill::cooldown)
    .Field("AnimationID", &BossSkill::AnimationID);

}  // namespace Orbek::Strondel
