#include "skills/BuyableProperty.h"

#include "platform/TypeBuilder.h"

STRONDEL_REGISTER(BuyableProperty, "BuyableProperty", platform::TypeKind::DataAsset).Base<IncrementingProperty>();
