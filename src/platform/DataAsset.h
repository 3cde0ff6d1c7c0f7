#pragma once

#include <string>

#include "platform/Object.h"

namespace platform {

// Base of authored data assets. Loaded once from content, alive for the whole run; their mutable
// state (cursors, levels, owned lists) persists across levels. The object name is the asset's
// file name without extension.
class DataAsset : public Object {
public:
    ~DataAsset() override = default;

    // Called once the asset's authored fields are set (the asset was loaded or enabled).
    virtual void OnAssetEnable() {}

protected:
    DataAsset() = default;
};

}  // namespace platform
