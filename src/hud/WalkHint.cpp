/*
 * Measures, each late update, the straight-line distance between the player and a recorded start
 * point, and deactivates the hint's object at the threshold. Player() clears the recorded start
 * whenever it has to search again, so the next update that finds a player records a fresh one.
 */
#include "hud/WalkHint.h"

#include <glm/geometric.hpp>

#include "platform/loop/Engine.h"
#include "platform/reflection/TypeBuilder.h"
#include "platform/scenes/SceneManager.h"

namespace Orbek::Strondel {

platform::SceneObject* WalkHint::Player() {
    if (platform::SceneObject* found = player_.Get(); found && found->activeInHierarchy()) return found;
    player_.Reset();
    // A start taken from the lost player must not be measured against the next one, whose spawn
    // point may already lie past `distance`.
    started_ = false;
    platform::Engine* engine = platform::Engine::Current();
    platform::SceneObject* found = engine ? engine->scenes().FindWithTag(playerTag) : nullptr;
    if (found) player_ = found;
    return found;
}

void WalkHint::OnEnable() {
    started_ = false;
    if (platform::SceneObject* player = Player()) {
        start_ = player->transform().position();
        started_ = true;
    }
}

void WalkHint::OnLateUpdate() {
    platform::SceneObject* player = Player();
    if (!player) return;
    const glm::vec3 at = player->transform().position();
    if (!started_) {
        start_ = at;
        started_ = true;
        return;
    }
    if (glm::distance(at, start_) >= distance) gameObject().SetActive(false);
}

STRONDEL_REGISTER(WalkHint, "WalkHint", platform::TypeKind::Component)
    .Field("playerTag", &WalkHint::playerTag)
    .Field("distance", &WalkHint::distance);

}  // namespace Orbek::Strondel
