/*
 * Compares two level objects by priorityLevel alone, so a sort using it puts lower values first.
 */
#include "framework/boot/QoMonoComparetor.h"

#include "framework/boot/QoMonoBehaviour.h"

namespace Orbek::Managers::Game {

int QoMonoComparetor::Compare(const QoMonoBehaviour& x, const QoMonoBehaviour& y) const {
    // Comparing rather than subtracting avoids signed overflow for values far apart, such as
    // 2147483647 and -1.
    if (x.priorityLevel > y.priorityLevel) return 1;
    if (x.priorityLevel < y.priorityLevel) return -1;
    return 0;
}

}  // namespace Orbek::Managers::Game
