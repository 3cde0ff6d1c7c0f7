#pragma once

#include <string>

namespace platform {
class SceneObject;
}

class SkillArgument;

// A skill cast again and again on its cool-down.
class IActiveSkill {
public:
    virtual ~IActiveSkill() = default;
    virtual std::string BaseClass() const = 0;
    virtual std::string ArgumentClass() const = 0;
    // The registered name of the executor kind that carries a cast out on a target.
    virtual std::string ExecutorClass() const = 0;
    // The skill's record for one cast, refilled at every cast.
    virtual SkillArgument* CreateEffectArgument(platform::SceneObject& SkillCaster) = 0;
    // The cool-down in seconds.
    virtual float GetNextCastTime() = 0;
    // How long one cast lasts.
    virtual float GetDuration() = 0;
};
