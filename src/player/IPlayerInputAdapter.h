#pragma once

#include <glm/vec3.hpp>

// Where the player's walking input comes from: x sideways (screen right is world +X), y always 0,
// z forward (screen up is world +Z).
class IPlayerInputAdapter {
public:
    virtual ~IPlayerInputAdapter() = default;
    virtual glm::vec3 getInput() = 0;
    virtual bool isHold() = 0;
};
