#pragma once

#include "platform/presentation/internal/UpdateList.h"

namespace platform {

class Animator;

// The animators running a state machine; the rest cost nothing per frame. Step advances each
// listed one once, after the navigation agents and before OnLateUpdate.
class AnimatorSystem {
public:
    static AnimatorSystem& Get();

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Step();

private:
    UpdateList<Animator> running_;
};

}  // namespace platform
