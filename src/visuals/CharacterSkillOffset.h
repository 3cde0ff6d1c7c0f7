#pragma once

#include <glm/vec3.hpp>

#include "platform/objects/Behaviour.h"

// Where skill effects sit on a character: added to the local position of every effect the skill
// executor attaches to it.
class CharacterSkillOffset : public platform::Behaviour {
public:
    glm::vec3 SkillOffset{0.0f};
};
