/*
 * Converts the level order to and from its stored JSON text; a failed read discards the partly
 * filled list, so the caller gets a whole order or none.
 */
#include "levelflow/LevelList.h"

#include "platform/reflection/RecordJson.h"
#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers::Scene {

std::string LevelList::ToJson() const { return platform::RecordJson::ToJson(*this); }

std::optional<LevelList> LevelList::FromJson(std::string_view text) {
    LevelList list;
    if (!platform::RecordJson::FromJson(text, list)) return std::nullopt;
    return list;
}

STRONDEL_REGISTER(LevelList, "LevelList", platform::TypeKind::Record).Field("levels", &LevelList::levels);

}  // namespace Orbek::Managers::Scene
