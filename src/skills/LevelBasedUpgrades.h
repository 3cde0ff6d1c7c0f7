#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "skills/IncrementingProperty.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

// Sizes the bullet-rain effect by a skill's level at every bullet-rain cast.
class LevelBasedUpgrades : public platform::Behaviour {
public:
    platform::Handle<IncrementingProperty> FlameIncrement;

    void OnStart() override;
    void Bullet(Orbek::Managers::Events::EventArgs* args);

    static float ScaleForLevel(int level);
};
