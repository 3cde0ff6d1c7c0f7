#pragma once

#include "platform/base/LayerMask.h"

namespace Orbek::Extensions {

class LayerMaskExtension {
public:
    // True when bit `layer` (taken modulo 32) of the mask is set.
    static bool Contains(platform::LayerMask mask, int layer) { return mask.Contains(layer); }
};

}  // namespace Orbek::Extensions
