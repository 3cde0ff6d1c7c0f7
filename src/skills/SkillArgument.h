#pragma once

#include "framework/events/EventArgs.h"
#include "platform/base/LayerMask.h"
#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"

class ISkill;

// The record of one cast. Each skill keeps one and refills it at every cast, so all targets of a
// cast share it and a later cast overwrites it.
class SkillArgument : public Orbek::Managers::Events::EventArgs {
public:
    // The skill cast (a data asset, alive for the run).
    ISkill* Skill = nullptr;
    platform::LayerMask EffectedLayers;
    platform::Handle<platform::SceneObject> SkillCaster;
};
