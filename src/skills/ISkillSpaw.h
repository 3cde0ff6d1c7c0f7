#pragma once

class SkillArgument;

// An object a spawn skill places: it takes the cast's record and runs on its own from there
// (turrets, rockets, mines, shields). The record is the skill's shared one, refilled at each cast.
class ISkillSpaw {
public:
    virtual ~ISkillSpaw() = default;
    virtual void SetArgs(SkillArgument* Arg) = 0;
};
