/*
 * Keeps the list behind AllLoaded: the constructor appends the asset and the destructor removes
 * it, which leaves the rest in creation order.
 */
#include "platform/content/DataAsset.h"

#include <algorithm>

namespace platform {
namespace {

std::vector<DataAsset*>& Loaded() {
    static std::vector<DataAsset*> assets;
    return assets;
}

}  // namespace

DataAsset::DataAsset() { Loaded().push_back(this); }

DataAsset::~DataAsset() {
    auto& list = Loaded();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<DataAsset*>& DataAsset::AllLoaded() { return Loaded(); }

}  // namespace platform
