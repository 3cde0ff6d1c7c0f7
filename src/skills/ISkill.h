#pragma once

// Marks the active and the passive skills among the levelled properties.
class ISkill {
public:
    virtual ~ISkill() = default;
};
