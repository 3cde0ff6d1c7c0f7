#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "skills/IncrementingProperty.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

// The nova's aura: between NovaUsed and NovaStoped its collider is armed, and every enemy (or the
// boss) that enters it takes the nova skill's value. Its size follows the skill's level.
class AuraFieldDamage : public platform::Behaviour {
public:
    platform::Handle<IncrementingProperty> NovaIncrement;

    void Bullet();
    void Unlock(Orbek::Managers::Events::EventArgs* args);
    void Lock(Orbek::Managers::Events::EventArgs* args);

    void OnStart() override;
    void OnTriggerEnter(platform::Collider& other) override;

    static float ScaleForLevel(int level);

private:
    void SetColliderEnabled(bool enabled);
};
