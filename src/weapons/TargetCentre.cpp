/*
 * Averages the targets whose handles still resolve; the others enter neither sum nor count. Live
 * targets at (0, 0, 0) and (4, 0, 2) give (2, 0, 1).
 */
#include "weapons/TargetCentre.h"

#include "platform/objects/Transform.h"

glm::vec3 TargetCentre::Of(const std::vector<platform::Handle<platform::SceneObject>>& targets,
                           const glm::vec3& fallback) {
    glm::vec3 sum(0.0f);
    int count = 0;
    for (const auto& target : targets) {
        if (platform::SceneObject* object = target.Get()) {
            sum += object->transform().position();
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<float>(count) : fallback;
}
