#pragma once

#include "platform/presentation/internal/UpdateList.h"
#include "platform/rendering/WorldLabel.h"

namespace platform {

// The world labels enabled on active objects, for the label list.
class WorldLabels {
public:
    static UpdateList<WorldLabel>& Live();
};

}  // namespace platform
