#include "play/WaveExecutor.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(WaveExecutor, "WaveExecutor", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>();
