/*
 * Registers UpgradeTag as a record, with its currency id, cost and multiplier available as named
 * fields.
 */
#include "skills/UpgradeTag.h"

#include "platform/reflection/TypeBuilder.h"

namespace Qo::Data::Incremental {

STRONDEL_REGISTER(UpgradeTag, "UpgradeTag", platform::TypeKind::Record)
    .Field("Currency", &UpgradeTag::Currency)
    .Field("cost", &UpgradeTag::cost)
    .Field("multiplier", &UpgradeTag::multiplier);

}  // namespace Qo::Data::Incremental
