#pragma once

#include <string>
#include <vector>

#include "platform/objects/Object.h"

namespace platform {

// Base of authored data assets. Loaded once from content, alive for the whole run; their mutable
// state (cursors, levels, owned lists) persists across levels. The object name is the asset's
// file name without extension.
class DataAsset : public Object {
public:
    ~DataAsset() override;

    // Called once the asset's authored fields are set (the asset was loaded or enabled).
    virtual void OnAssetEnable() {}

    // Every data asset alive in memory, in creation order, whoever owns it.
    static const std::vector<DataAsset*>& AllLoaded();
    template <class T>
    static std::vector<T*> FindAll() {
        std::vector<T*> out;
        for (DataAsset* asset : AllLoaded()) {
            if (auto* t = dynamic_cast<T*>(asset)) out.push_back(t);
        }
        return out;
    }

protected:
    DataAsset();
};

}  // namespace platform
