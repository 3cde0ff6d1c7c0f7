#include "pooling/PoolID.h"

#include <string>

#include "platform/reflection/TypeBuilder.h"

namespace {

// Content names the pools by the same table the pool-name lookups use.
const bool kPoolIDRegistered = [] {
    auto builder = platform::RegisterEnum<PoolID>("PoolID");
    for (std::size_t i = 0; i < kPoolIDNames.size(); ++i) {
        builder.Value(std::string(kPoolIDNames[i]), static_cast<PoolID>(i));
    }
    return true;
}();

}  // namespace
