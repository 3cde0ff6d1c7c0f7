#pragma once

#include "framework/events/EventTypes.h"
#include "platform/objects/Behaviour.h"

namespace Orbek::Managers::Events {
class EventArgs;
}

// The enemy's side of a cast: every living enemy runs the cast skill's executor on itself, adding
// the executor to its shell the first time. The executor decides whether this enemy is affected.
class EnemySkillListener : public platform::Behaviour {
public:
    // Authored; the listener always answers OnSkillCas.
    EventTypes SkillEvent = EventTypes::OnSkillCas;
    bool registered = false;

    void SkillArrive(Orbek::Managers::Events::EventArgs* args);

    void OnEnable() override;
    void OnDisable() override;
};
