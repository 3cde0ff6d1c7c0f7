#include "cameras/VcamController.h"

#include "platform/reflection/TypeBuilder.h"

STRONDEL_REGISTER(VcamController, "VcamController", platform::TypeKind::Component)
    .Base<Orbek::Managers::Game::QoMonoBehaviour>();
