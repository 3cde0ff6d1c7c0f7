#pragma once

#include "platform/objects/Component.h"

namespace platform {

class SceneObject;

// Opacity and pointer handling of a UI subtree. Nested groups combine: the opacities multiply,
// and the subtree is interactable (its buttons can be pressed) and blocks the pointer (its
// elements are hit) only while every group above allows it. A group that blocks but is not
// interactable swallows presses without clicking anything; one that does not block lets the
// pointer through to what lies behind.
class UiGroup final : public Component {
public:
    // 0 to 1; use SetAlpha, which clamps (a value outside reads as the nearest end, NaN as 0).
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksPointer = true;

    void SetAlpha(float value);
    void SetInteractable(bool value) { interactable = value; }
    void SetBlocksPointer(bool value) { blocksPointer = value; }

    // What the groups on `object` and above it make of the subtree there (one group per object:
    // the first counts).
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksPointer = true;
    };
    static State CombinedAt(const SceneObject& object);
    // `state` with this group applied.
    State Apply(State state) const;
};

}  // namespace platform
