/*
 * Registers PassiveSkill as a data asset type based on IncrementingProperty.
 */
#include "skills/PassiveSkill.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(PassiveSkill, "PassiveSkill", platform::TypeKind::DataAsset).Base<IncrementingProperty>();
