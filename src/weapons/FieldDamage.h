#pragma once

#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"
#include "skills/IncrementingProperty.h"

// A pulsing field: grown for about 3 s, shrunk for about 3 s, and one more look shown per level
// of its property. `fire` is a damage pass the scene may wire to an event.
//
// Its pulse and its looks' check belong to one enabling: enabling it again (after turret mode,
// say) starts a fresh pulse instead of adding one out of phase, and disabling it stops them.
class FieldDamage : public platform::Behaviour {
public:
    platform::Handle<IncrementingProperty> FieldDamageProperty;
    float fireFrequency = 1.0f;
    std::vector<platform::Handle<platform::SceneObject>> Targets;
    std::vector<platform::Handle<platform::SceneObject>> UpgradedLooks;

    void Check();
    void detectorsignal();
    void Big();
    void Shrink();
    void fire();

    void OnEnable() override;
    void OnDisable() override;

private:
    void StopOwnWork();
};
