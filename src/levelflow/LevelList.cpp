#include "levelflow/LevelList.h"

#include <string>

#include "platform/reflection/RecordJson.h"
#include "platform/reflection/TypeBuilder.h"

namespace Orbek::Managers::Scene {

std::string LevelList::ToJson() const { return platform::RecordJson::ToJson(*this); }

std::optional<LevelList> LevelList::FromJson(std::string_view text) {
    LevelList list;
    if (!platform::RecordJson::FromJson(text, list)) return std::nullopt;
    return list;
}

std::optional<LevelList> LevelList::FromStored(std::string_view text, bool* tooLong) {
    struct Cache {
        bool filled = false;
        std::string text;
        std::optional<LevelList> list;
        bool tooLong = false;
    };
    static Cache cache;
    if (!cache.filled || cache.text != text) {
        cache.filled = false;
        cache.tooLong = text.size() > kMaxTextBytes;
        // Too long is checked before the parse, so a huge text is never parsed at all.
        cache.list = cache.tooLong ? std::nullopt : FromJson(text);
        if (cache.list && cache.list->levels.size() > kMaxLevels) {
            cache.list.reset();
            cache.tooLong = true;
        }
        // A text too long to accept is not kept either; its length alone tells it again.
        cache.text = text.size() > kMaxTextBytes ? std::string() : std::string(text);
        cache.filled = text.size() <= kMaxTextBytes;
        if (tooLong) *tooLong = cache.tooLong;
        return cache.list;
    }
    if (tooLong) *tooLong = cache.tooLong;
    return cache.list;
}

STRONDEL_REGISTER(LevelList, "LevelList", platform::TypeKind::Record).Field("levels", &LevelList::levels);

}  // namespace Orbek::Managers::Scene
