#pragma once

#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "skills/IncrementingProperty.h"

// Defence objects shown by a property's level: entry i shows exactly when i <= ceil(level / 4).
class Defences : public platform::Behaviour {
public:
    std::vector<platform::Handle<platform::SceneObject>> list;
    platform::Handle<IncrementingProperty> Life;

    void reload();

    // The last entry shown at a level.
    static int LastShownAt(int level);
};
