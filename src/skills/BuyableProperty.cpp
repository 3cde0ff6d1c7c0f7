/*
 * Registers BuyableProperty as a data asset based on IncrementingProperty, with no fields of its
 * own.
 */
#include "skills/BuyableProperty.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(BuyableProperty, "BuyableProperty", platform::TypeKind::DataAsset).Base<IncrementingProperty>();
