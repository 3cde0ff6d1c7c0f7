#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/objects/Handle.h"
#include "platform/objects/SceneObject.h"

// Where a weapon aims at a group: the mean position of the targets still alive.
class TargetCentre {
public:
    TargetCentre() = delete;
    // `fallback` when none of `targets` is alive.
    static glm::vec3 Of(const std::vector<platform::Handle<platform::SceneObject>>& targets, const glm::vec3& fallback);
};
