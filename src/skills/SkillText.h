#pragma once

#include <string>

#include <glm/vec3.hpp>

// The text forms the skill records print: numbers in their shortest exact decimal form ("2.5",
// "3", "0.1"), vectors as "(x.xx, y.yy, z.zz)".
class SkillText {
public:
    SkillText() = delete;
    static std::string Number(float value);
    static std::string Vector(const glm::vec3& value);
};
