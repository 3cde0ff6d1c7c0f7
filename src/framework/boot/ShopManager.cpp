/*
 * Registers ShopManager as a data asset type without fields or methods.
 */
#include "framework/boot/ShopManager.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(ShopManager, "ShopManager", platform::TypeKind::DataAsset);
