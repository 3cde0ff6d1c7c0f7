/*
 * Registers ShopManager as a data asset type, with no fields or methods.
 */
#include "framework/ShopManager.h"

#include "platform/TypeBuilder.h"

STRONDEL_REGISTER(ShopManager, "ShopManager", platform::TypeKind::DataAsset);
