#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Handle.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

// One slot of the cool-down panel: the skill's icon, a fill for the part of the cool-down still to
// run and the seconds left.
class CooldownImage : public platform::Behaviour {
public:
    platform::Handle<platform::UiImage> SkillImage;
    platform::Handle<platform::UiImage> CoolDownImage;
    platform::Handle<platform::UiText> CoolDownText;
};
