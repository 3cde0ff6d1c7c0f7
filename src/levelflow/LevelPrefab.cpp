/*
 * Logs the name of a level's object when its scene has finished loading, and registers the
 * component on top of its base type.
 */
#include "levelflow/LevelPrefab.h"

#include "platform/base/Log.h"
#include "platform/objects/SceneObject.h"
#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers::Scene {

void LevelPrefab::OnSceneLoadComplete() { platform::Log::Info("Initalized Level: " + gameObject().GetName()); }

STRONDEL_REGISTER(LevelPrefab, "LevelPrefab", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>();

}  // namespace Orbek::Managers::Scene
