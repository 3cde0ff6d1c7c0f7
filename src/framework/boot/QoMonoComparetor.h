#pragma once

namespace Orbek::Managers::Game {

class QoMonoBehaviour;

// Orders level objects by ascending priority.
class QoMonoComparetor {
public:
    // 1 when x's priority is greater than y's, -1 when smaller, 0 when equal.
    int Compare(const QoMonoBehaviour& x, const QoMonoBehaviour& y) const;
};

}  // namespace Orbek::Managers::Game
