#include "play/SpawnPosAroundPlayer.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(SpawnPosAroundPlayer, "SpawnPosAroundPlayer", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>();
