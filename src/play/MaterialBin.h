#pragma once

#include <vector>

#include "platform/DataAsset.h"
#include "platform/Handle.h"
#include "platform/Material.h"

// The material set of an enemy model at one level, put on its renderer in list order.
class MaterialBin : public platform::DataAsset {
public:
    std::vector<platform::Handle<platform::Material>> materials;
};
