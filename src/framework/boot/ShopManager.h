#pragma once

#include "platform/content/DataAsset.h"

// Placeholder asset held by the main manager; it has no fields and no operations.
class ShopManager : public platform::DataAsset {};
