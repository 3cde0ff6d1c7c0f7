#include "skills/UpgradeTag.h"

#include "platform/reflection/TypeBuilder.h"

using Qo::Data::Incremental::UpgradeTag;

STRONDEL_REGISTER(UpgradeTag, "UpgradeTag", platform::TypeKind::Record)
    .Field("Currency", &UpgradeTag::Currency)
    .Field("cost", &UpgradeTag::cost)
    .Field("multiplier", &UpgradeTag::multiplier);
