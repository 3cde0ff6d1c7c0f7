#pragma once

class SkillArgument;

// An object a spawn skill places: it receives the cast's record and runs on its own from there.
class ISkillSpaw {
public:
    virtual ~ISkillSpaw() = default;
    virtual void SetArgs(SkillArgument* Arg) = 0;
};
