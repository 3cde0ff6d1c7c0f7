#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/scenes/Template.h"

namespace contenttest {

// A behaviour that instantiates `prefab` `copies` times in its own scene when it is created. A
// template that holds a spawner of itself instantiates itself from its own callback.
class Spawner : public platform::Behaviour {
public:
    platform::Handle<platform::Template> prefab;
    int copies = 1;

    void OnAwake() override;
};

}  // namespace contenttest
