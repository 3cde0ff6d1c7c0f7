#pragma once

#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/SceneObject.h"

namespace Orbek::Extensions {

class ComponentExtension {
public:
    // Every T on the component's object and its active children, in hierarchy order, without
    // the first one found (the one on the object itself). Empty when there is none at all.
    template <class T>
    static std::vector<T*> GetComponentsInChildrensWithoutParent(const platform::Component& component) {
        std::vector<T*> all = component.gameObject().GetComponentsInChildren<T>(false);
        if (!all.empty()) all.erase(all.begin());
        return all;
    }
};

}  // namespace Orbek::Extensions
