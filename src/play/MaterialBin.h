#pragma once

#include <vector>

#include "platform/content/DataAsset.h"
#include "platform/content/Material.h"
#include "platform/objects/Handle.h"

// The material set of an enemy model at one level, put on its renderer in list order.
class MaterialBin : public platform::DataAsset {
public:
    std::vector<platform::Handle<platform::Material>> materials;
};
