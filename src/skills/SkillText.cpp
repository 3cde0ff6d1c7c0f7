/*
 * Formats floats and vectors in fixed stack buffers.
 */
#include "skills/SkillText.h"

#include <charconv>
#include <cstdio>

std::string SkillText::Number(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    // std::to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(text, written.ptr);
}

std::string SkillText::Vector(const glm::vec3& value) {
    char text[96];
    // Text beyond 95 characters is cut off.
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(value.x), static_cast<double>(value.y),
                  static_cast<double>(value.z));
    return text;
}
