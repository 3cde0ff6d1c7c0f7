#include "levelflow/GamePanel.h"

#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers::Menu {

STRONDEL_REGISTER(GamePanel, "GamePanel", platform::TypeKind::Component);

}  // namespace Orbek::Managers::Menu
