#pragma once

#include "platform/objects/Behaviour.h"

// Sits on a model whose animation announces a shot: its state event calls Shoot, which raises
// Shoot on the bus so the player's own animation fires with it.
class ShootAnim : public platform::Behaviour {
public:
    void Shoot();
};
