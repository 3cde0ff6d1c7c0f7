#pragma once

#include "hud/DamageNumberFades.h"
#include "platform/objects/Behaviour.h"

namespace Orbek::Strondel {

// Steps the fades every frame after the updates.
class DamageNumberFader : public platform::Behaviour {
public:
    void OnLateUpdate() override { DamageNumberFades::Step(); }
};

}  // namespace Orbek::Strondel
